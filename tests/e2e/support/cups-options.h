// Reading a CUPS job options string back the way libcups does, in the whole-program tests.
#pragma once

#include <cups/cups.h>

#include <map>
#include <string>

namespace vq::e2e {

// An options string as libcups reads it, name to value.
inline std::map<std::string, std::string> ParseOptions(const std::string& text) {
  cups_option_t* options = nullptr;
  const int count = cupsParseOptions(text.c_str(), 0, &options);
  std::map<std::string, std::string> parsed;
  for (int i = 0; i < count; ++i) parsed[options[i].name] = options[i].value;
  cupsFreeOptions(count, options);
  return parsed;
}

}  // namespace vq::e2e
