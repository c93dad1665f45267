// Token making and comparison.
#include "host/web/web-token.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>

namespace vq::host::web {

std::string NewToken() {
  unsigned char bytes[32];
  size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      // A signal can interrupt the call before it yields bytes; the same request is simply made
      // again.
      if (errno == EINTR) continue;
      // Empty means failure, and Serve then refuses to start.
      return std::string();
    }
    got += static_cast<size_t>(n);
  }
  static const char digits[] = "0123456789abcdef";
  std::string token;
  for (unsigned char byte : bytes) {
    // High half first: 0x3F becomes "3f", so 32 bytes give 64 characters.
    token += digits[byte >> 4];
    token += digits[byte & 15];
  }
  return token;
}

bool TokensEqual(std::string_view a, std::string_view b) {
  // Every byte of the expected length is compared whatever the other text holds.
  std::uint8_t difference = a.size() == b.size() ? 0 : 1;
  for (size_t i = 0; i < a.size(); ++i) {
    // Past b's end a 0 stands in, keeping the index in range; the length mismatch already set
    // difference, and OR never clears it.
    const auto other = static_cast<std::uint8_t>(i < b.size() ? b[i] : 0);
    difference = static_cast<std::uint8_t>(difference | (static_cast<std::uint8_t>(a[i]) ^ other));
  }
  return difference == 0;
}

}  // namespace vq::host::web
