// Conversion between UTF-16 text and the byte encodings the string layer offers.
// Internal to platform/cf.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cf/cf-string.h"

namespace vq::cf {

// True for the encodings this layer converts.
bool IsSupportedEncoding(CFStringEncoding encoding);

// Decodes bytes; nothing when they are not valid in the encoding (or it is unsupported).
// For UTF-16 a leading byte-order mark is honoured and dropped; without one the machine's
// byte order is used.
std::optional<std::u16string> Decode(std::string_view bytes, CFStringEncoding encoding);

// Appends the bytes of one code point (a lone surrogate is passed as itself) to out; false
// when the encoding cannot represent it.
bool EncodeCodePoint(char32_t code_point, CFStringEncoding encoding, std::string* out);

// Most bytes EncodeCodePoint appends for one code point.
inline constexpr size_t kMostBytesPerCodePoint = 16;

// Encodes the whole text into out (output, its content replaced); false when one of its
// characters cannot be represented, out then holding the bytes encoded so far. No copy of the
// bytes is left in memory given back on the way, so a caller that wipes out when done leaves
// none of a converted password behind.
bool Encode(std::u16string_view text, CFStringEncoding encoding, std::string* out);

// The code point starting at index and the number of UTF-16 units it takes (1 or 2); a lone
// surrogate is returned as itself.
char32_t CodePointAt(std::u16string_view text, size_t index, size_t* units);

// Most bytes one UTF-16 unit can need in the encoding.
CFIndex MaxBytesPerUnit(CFStringEncoding encoding);

}  // namespace vq::cf
