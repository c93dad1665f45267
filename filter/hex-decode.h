// The filter's decoder of hex text (two hexadecimal digits per byte) back into bytes.
#pragma once

#include <cstddef>

namespace vqfilter {

// Decodes the zero-terminated hex text into bytes, pair by pair, and writes a zero byte after
// the last one. Characters are not validated: a digit's value is c - '0' below 'A', else
// c - 'A' + 10, and each byte is taken modulo 256. With an odd number of digits the last one
// pairs with the terminator. The caller provides (strlen(text) + 1) / 2 + 1 bytes.
// Returns the number of bytes decoded; 0 when either pointer is missing.
int VQCStringDecode(const char* text, unsigned char* bytes);

// The largest hex text that fits the filter's 256-byte working buffers once decoded.
inline constexpr std::size_t kMaxHexDigits = 510;

}  // namespace vqfilter
