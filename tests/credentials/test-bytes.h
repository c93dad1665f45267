// Helpers of the credentials tests: hex strings to bytes and back, and the vector files' folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vq::credentials::testing {

using Bytes = std::vector<uint8_t>;

// Bytes of a hex string in either case ("" gives no bytes).
Bytes FromHex(std::string_view hex);

// Lower-case hex string of bytes.
std::string ToHex(const uint8_t* bytes, size_t size);
inline std::string ToHex(const Bytes& bytes) {
  return ToHex(bytes.data(), bytes.size());
}

// Bytes of a text, without its terminator.
inline Bytes FromText(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

}  // namespace vq::credentials::testing
