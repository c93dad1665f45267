// Strict readers of the scalar values of an XML property list: integer and data (Base64) texts.
#include "credentials/plist-scalars.h"

#include <charconv>
#include <utility>

namespace vq::credentials {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Value of a Base64 digit, or -1.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

bool ParsePlistUnsigned(std::string_view text, uint32_t* value) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  uint32_t parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  *value = parsed;
  return true;
}

bool ParsePlistData(std::string_view text, std::vector<uint8_t>* bytes) {
  std::vector<uint8_t> decoded;
  uint32_t group = 0;  // bits of the digits read in the current quantum
  int digits = 0;      // digits of the current quantum, 0 to 3
  int padding = 0;     // '=' seen; only white space and more '=' may follow
  for (char c : text) {
    if (IsSpace(c)) continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    const int value = Base64Value(c);
    if (value < 0 || padding > 0) return false;
    group = (group << 6) | static_cast<uint32_t>(value);
    if (++digits == 4) {
      decoded.push_back(static_cast<uint8_t>(group >> 16));
      decoded.push_back(static_cast<uint8_t>(group >> 8));
      decoded.push_back(static_cast<uint8_t>(group));
      group = 0;
      digits = 0;
    }
  }
  // A final quantum of 2 or 3 digits carries 1 or 2 bytes and needs 2 or 1 '=' to make 4.
  if (digits == 0) {
    if (padding != 0) return false;
  } else if (digits == 2 && padding == 2) {
    decoded.push_back(static_cast<uint8_t>(group >> 4));
  } else if (digits == 3 && padding == 1) {
    decoded.push_back(static_cast<uint8_t>(group >> 10));
    decoded.push_back(static_cast<uint8_t>(group >> 2));
  } else {
    return false;
  }
  *bytes = std::move(decoded);
  return true;
}

}  // namespace vq::credentials
