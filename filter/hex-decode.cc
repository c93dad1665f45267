// The filter's hex text decoder.
#include "filter/hex-decode.h"

namespace vqfilter {
namespace {

int DigitValue(unsigned char c) {
  return c < 'A' ? c - '0' : c - ('A' - 10);
}

}  // namespace

int VQCStringDecode(const char* text, unsigned char* bytes) {
  if (text == nullptr || bytes == nullptr) return 0;
  int count = 0;
  for (const char* p = text; *p != '\0'; p += 2) {
    const auto high = static_cast<unsigned char>(p[0]);
    const auto low = static_cast<unsigned char>(p[1]);
    bytes[count++] = static_cast<unsigned char>((16 * DigitValue(high) + DigitValue(low)) & 0xFF);
    if (low == '\0') break;  // odd digit count: the terminator was the pair's second half
  }
  bytes[count] = 0;
  return count;
}

}  // namespace vqfilter
