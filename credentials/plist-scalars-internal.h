// Strict readers of the scalar values of an XML property list: integer and data (Base64) texts.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vq::credentials {

// Reads the decimal text of an <integer> (surrounding white space allowed, no sign) into value;
// false when it is not a whole number from 0 to 2^32 - 1.
bool ParsePlistUnsigned(std::string_view text, uint32_t* value);

// Decodes the Base64 text of a <data> element (white space allowed anywhere, padding required)
// into bytes (output; the decoding's own buffer, which the caller wipes when it holds key
// material); false when the text is not Base64.
bool ParsePlistData(std::string_view text, std::vector<uint8_t>* bytes);

}  // namespace vq::credentials
