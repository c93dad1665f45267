// scanf's %f reading: which characters one conversion takes, and the number they make.
//
// The characters a conversion takes are not always the number's: scanf looks at one character
// at a time and keeps each one that may still continue a number, so that "1e" or "1e+" are
// taken whole while the number is 1, and "0x" alone or "." is no number at all. The value is
// then read from the characters taken, as the C library's strtof reads them.
#include "filter/float-scan.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vqfilter {
namespace {

// White space in the C locale: space, tab, LF, vertical tab, form feed, CR.
bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsHexDigit(char c) {
  const char lower = Lower(c);
  return IsDigit(c) || (lower >= 'a' && lower <= 'f');
}

// True when text holds word at position at, letters compared without case.
bool HasWordAt(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (Lower(text[at + i]) != word[i]) return false;
  }
  return true;
}

// The usual number of a page description, read at once: up to 7 digits with or without a
// decimal point, and no exponent after them. Its digits make an integer below 2^24 and it is
// that integer divided by a power of ten up to 10^7, both exact as floats, so that the one
// rounding of the division gives the correctly rounded value strtof gives. False, with
// nothing stored, for any other text at text[at] (after the sign).
bool ShortDecimal(std::string_view text, std::size_t at, bool negative, float* value,
                  std::size_t* next) {
  static constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
  constexpr int kMaxDigits = 7;
  if (text[at] == '0' && at + 1 < text.size() && Lower(text[at + 1]) == 'x') return false;
  std::uint32_t mantissa = 0;
  int count = 0;
  int fraction = -1;  // digits after the point, once there is one
  std::size_t i = at;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      if (++count > kMaxDigits) return false;
      mantissa = mantissa * 10 + static_cast<std::uint32_t>(c - '0');
      if (fraction >= 0) ++fraction;
    } else if (c == '.' && fraction < 0) {
      fraction = 0;
    } else {
      break;
    }
  }
  if (count == 0 || (i < text.size() && Lower(text[i]) == 'e')) return false;
  const float magnitude = static_cast<float>(mantissa) / kPowersOfTen[fraction < 0 ? 0 : fraction];
  *value = negative ? -magnitude : magnitude;
  *next = i;
  return true;
}

// The number of the characters a conversion took (sign and "0x" removed: digits is the rest),
// as strtof reads it. False when strtof finds no number in them.
bool ValueOf(std::string_view taken, bool negative, bool hex, std::string_view digits,
             float* value) {
  const std::chars_format format = hex ? std::chars_format::hex : std::chars_format::general;
  float magnitude = 0.0f;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, format);
  if (error == std::errc::invalid_argument) {
    // No digit before the exponent or the end: "." is no number, while of "0x." strtof reads
    // the "0" alone.
    if (!hex) return false;
    magnitude = 0.0f;
  } else if (error == std::errc::result_out_of_range) {
    // Too large or too small for a float: strtof's own answer (infinity, or the value rounded
    // into the denormal range), rare enough not to matter for speed.
    char copy[1024];
    if (taken.size() >= sizeof copy) return false;  // a line piece is never this long
    std::memcpy(copy, taken.data(), taken.size());
    copy[taken.size()] = '\0';
    *value = std::strtof(copy, nullptr);
    return true;
  }
  *value = negative ? -magnitude : magnitude;
  return true;
}

// One %f conversion at text[at], which is not white space. On success stores the number and
// the position after the characters taken.
bool ScanFloat(std::string_view text, std::size_t at, float* value, std::size_t* next) {
  std::size_t i = at;
  const bool has_sign = text[i] == '-' || text[i] == '+';
  const bool negative = text[i] == '-';
  if (has_sign && ++i == text.size()) return false;

  if (Lower(text[i]) == 'n') {
    if (!HasWordAt(text, i, "nan")) return false;
    *value = negative ? -std::numeric_limits<float>::quiet_NaN()
                      : std::numeric_limits<float>::quiet_NaN();
    *next = i + 3;
    return true;
  }
  if (Lower(text[i]) == 'i') {
    if (!HasWordAt(text, i, "inf")) return false;
    i += 3;
    // After "inf" an "i" must begin "infinity".
    if (i < text.size() && Lower(text[i]) == 'i') {
      if (!HasWordAt(text, i, "inity")) return false;
      i += 5;
    }
    *value =
        negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    *next = i;
    return true;
  }

  if (ShortDecimal(text, i, negative, value, next)) return true;

  bool hex = false;
  bool got_digit = false;
  if (text[i] == '0') {
    ++i;
    if (i < text.size() && Lower(text[i]) == 'x') {
      hex = true;
      ++i;
    } else if (i < text.size()) {
      got_digit = true;
    }
  }
  const std::size_t digits_start = hex ? i : (has_sign ? at + 1 : at);
  const char exponent = hex ? 'p' : 'e';
  bool got_dot = false;
  bool got_exponent = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c) || (hex && !got_exponent && IsHexDigit(c))) {
      got_digit = true;
    } else if (got_exponent && Lower(text[i - 1]) == exponent && (c == '-' || c == '+')) {
      // the exponent's sign, right after its letter
    } else if (got_digit && !got_exponent && Lower(c) == exponent) {
      got_exponent = got_dot = true;
    } else if (c == '.' && !got_dot) {
      got_dot = true;
    } else {
      break;
    }
  }

  const std::size_t taken = i - at;
  const std::size_t prefix = has_sign ? 1 : 0;
  if (taken == prefix || (hex && taken == prefix + 2)) return false;
  if (!ValueOf(text.substr(at, taken), negative, hex, text.substr(digits_start, i - digits_start),
               value)) {
    return false;
  }
  *next = i;
  return true;
}

}  // namespace

int ScanFloats(std::string_view text, std::string_view format, float* values) {
  if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos) {
    text = text.substr(0, zero);
  }
  // Running out of text before the first conversion is an input failure: -1, as sscanf says.
  int stored = 0;
  const int ended = -1;
  std::size_t at = 0;
  bool skip_space = false;
  for (std::size_t f = 0; f < format.size(); ++f) {
    if (format[f] == '%' && f + 1 < format.size() && format[f + 1] == 'f') {
      ++f;
      while (at < text.size() && IsSpace(text[at])) ++at;
      skip_space = false;
      if (at == text.size()) return stored == 0 ? ended : stored;
      if (!ScanFloat(text, at, &values[stored], &at)) return stored;
      ++stored;
    } else if (IsSpace(format[f])) {
      skip_space = true;
    } else {
      if (skip_space) {
        while (at < text.size() && IsSpace(text[at])) ++at;
        skip_space = false;
      }
      if (at == text.size()) return stored == 0 ? ended : stored;
      if (text[at] != format[f]) return stored;
      ++at;
    }
  }
  return stored;
}

}  // namespace vqfilter
