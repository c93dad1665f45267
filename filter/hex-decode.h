// The filter's use of the Security pane's hex codec (credentials/hex-codec.h): a zero-terminated
// hex text decoded back into bytes, and the longest text the filter takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "credentials/hex-codec.h"

namespace vqfilter {

// Decodes the zero-terminated hex text into bytes with the codec's digit formula (characters
// are not validated; with an odd number of digits the last one pairs with the terminator), and
// writes a zero byte after the last one. The caller provides (strlen(text) + 1) / 2 + 1 bytes
// and keeps the text within kMaxHexDigits. Returns the number of bytes decoded; 0 when either
// pointer is missing.
inline int VQCStringDecode(const char* text, unsigned char* bytes) {
  if (text == nullptr || bytes == nullptr) return 0;
  return ::VQCStringDecode(text, bytes, static_cast<std::int32_t>(std::strlen(text)));
}

// The largest hex text that fits the filter's 256-byte working buffers once decoded.
inline constexpr std::size_t kMaxHexDigits = 510;

}  // namespace vqfilter
