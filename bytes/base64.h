// Base64 (RFC 4648) for the <data> elements of XML property lists; also used by readers of
// property-list files outside platform/cf.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vq::bytes {

// Encodes bytes, breaking lines every line_length characters (0: one line).
std::string Base64Encode(const unsigned char* bytes, size_t length, size_t line_length);
// Decodes text, ignoring white space; nothing for other characters or bad padding. No copy of
// the decoded bytes is left in memory given back on the way.
std::optional<std::vector<unsigned char>> Base64Decode(std::string_view text);

}  // namespace vq::bytes
