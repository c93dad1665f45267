// Helpers of the credentials tests: hex strings to bytes and back.
#include "tests/credentials/test-bytes.h"

#include <stdexcept>

namespace vq::credentials::testing {
namespace {

// Converts between bytes and hex text, two digits per byte with the high half first; a character
// that is not a hex digit makes FromHex throw.
int Nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::invalid_argument("not a hex digit");
}

}  // namespace

Bytes FromHex(std::string_view hex) {
  Bytes bytes;
  // Comparing i + 1 keeps the empty string from underflowing, and leaves an unpaired last digit
  // unread.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>(Nibble(hex[i]) * 16 + Nibble(hex[i + 1])));
  }
  return bytes;
}

std::string ToHex(const uint8_t* bytes, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < size; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 15];
  }
  return hex;
}

}  // namespace vq::credentials::testing
