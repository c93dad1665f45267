// "%.2f" of a float.
//
// A float times 100 is exact as a double (24 significant bits times 7 make at most 31), so
// rounding that product to an integer, halves to even as printf rounds an exact half, gives
// the two-decimal value exactly; the integer is then written in decimal. Values too large for
// that integer go through std::to_chars, which writes what printf writes.
#include "filter/fixed-format.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace vqfilter {

char* FormatFixed2(char* out, float value) {
  constexpr double kLimit = 1e15;  // hundredths below 2^63 with room to spare
  const auto wide = static_cast<double>(value);
  if (!std::isfinite(value) || std::fabs(wide) >= kLimit) {
    return std::to_chars(out, out + kFixed2MaxLength, wide, std::chars_format::fixed, 2).ptr;
  }
  // Rounded to the nearest integer, halves to even; the product, its integer part and the
  // rest are all exact.
  const double scaled = std::fabs(wide) * 100.0;
  auto hundredths = static_cast<std::uint64_t>(scaled);
  const double rest = scaled - static_cast<double>(hundredths);
  if (rest > 0.5 || (rest == 0.5 && hundredths % 2 != 0)) ++hundredths;
  // printf keeps the sign of a negative value that rounds to zero, and of -0.
  if (std::signbit(value)) *out++ = '-';
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + hundredths % 10);
    hundredths /= 10;
  } while (hundredths > 0 || count < 3);  // at least "0.dd"
  while (count > 2) *out++ = digits[--count];
  *out++ = '.';
  *out++ = digits[1];
  *out++ = digits[0];
  return out;
}

}  // namespace vqfilter
