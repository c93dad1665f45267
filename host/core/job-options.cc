// Formatting of CUPS job option strings with quoting that survives cupsParseOptions.
#include "host/core/job-options.h"

namespace vq::host {

// Turns name and value pairs into one option string. FormatJobOptions passes each name through
// IsOptionName, since names are written without quotes, and each value through QuoteOptionValue,
// which quotes whatever IsPlainValue does not accept.
bool IsOptionName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f) return false;
    if (c == '=' || c == '"' || c == '\'' || c == '\\' || c == '{' || c == '}') return false;
  }
  return true;
}

namespace {

// True when the value reads back unchanged without quotes.
bool IsPlainValue(std::string_view value) {
  // An empty value counts as not plain, so it is written as a visible pair of quotes.
  if (value.empty()) return false;
  for (const char c : value) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == ':' || c == '/' || c == '+' ||
                       c == '@';
    if (!plain) return false;
  }
  return true;
}

}  // namespace

std::string QuoteOptionValue(std::string_view value) {
  if (IsPlainValue(value)) return std::string(value);
  std::string quoted = "\"";
  for (const char c : value) {
    // The value a"b becomes "a\"b", so an inner quote cannot end the value early.
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string FormatJobOptions(const std::vector<KeywordChoice>& options,
                             std::vector<std::string>* dropped) {
  std::string text;
  for (const auto& [name, value] : options) {
    if (!IsOptionName(name)) {
      if (dropped) dropped->push_back(name);
      continue;
    }
    // Testing the text, not the position, avoids a leading blank when the first pairs were
    // dropped.
    if (!text.empty()) text += ' ';
    text += name;
    text += '=';
    text += QuoteOptionValue(value);
  }
  return text;
}

}  // namespace vq::host
