// Writing a number with two decimals exactly as printf's "%.2f" writes a float passed to it,
// without printf: the page-frame lines the filter writes have always been written that way.
#pragma once

namespace vqfilter {

// The longest text FormatFixed2 writes: the largest float has 39 digits, then the sign and
// ".00".
inline constexpr int kFixed2MaxLength = 43;

// Writes value as "%.2f" does (sign, digits, '.', two digits; "inf", "-inf", "nan" or "-nan"
// for those) at out, which has room for kFixed2MaxLength characters; returns the end of what
// it wrote. No terminating zero byte is written.
char* FormatFixed2(char* out, float value);

}  // namespace vqfilter
