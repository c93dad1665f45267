// Strict readers of the scalar values of an XML property list: integer and data (Base64) texts.
#include "credentials/plist-scalars-internal.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "bytes/base64.h"

namespace vq::credentials {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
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
  // Only complete Base64 is accepted: every quantum padded to four symbols.
  const auto symbols = std::count_if(text.begin(), text.end(), [](char c) { return !IsSpace(c); });
  if (symbols % 4 != 0) return false;
  std::optional<std::vector<unsigned char>> decoded = vq::bytes::Base64Decode(text);
  if (!decoded) return false;
  // Moved, not copied: the caller wipes the one buffer that holds the decoded bytes.
  *bytes = std::move(*decoded);
  return true;
}

}  // namespace vq::credentials
