// IPP keywords made from PPD names.
#include "printer-app/ipp-names.h"

#include <cctype>

namespace vqapp {

std::string IppKeyword(std::string_view ppd_name) {
  std::string out;
  const auto is_upper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
  const auto is_lower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
  const auto is_digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  for (std::size_t i = 0; i < ppd_name.size(); ++i) {
    const char c = ppd_name[i];
    const char prev = i > 0 ? ppd_name[i - 1] : '\0';
    const bool alnum = is_upper(c) || is_lower(c) || is_digit(c);
    if (!alnum) {
      if (!out.empty() && out.back() != '-') out += '-';
      continue;
    }
    bool hyphen = false;
    if (i > 0 && is_upper(c) && (is_lower(prev) || is_digit(prev))) hyphen = true;
    // "LCTray": the last capital of a run starts a new word when a lower-case letter follows.
    if (i > 0 && is_upper(c) && is_upper(prev) && i + 1 < ppd_name.size() &&
        is_lower(ppd_name[i + 1])) {
      hyphen = true;
    }
    // Digits after a word ("Tray1"), but not after a lone capital that names a model ("T4410").
    if (is_digit(c) && is_lower(prev)) hyphen = true;
    if (hyphen && !out.empty() && out.back() != '-') out += '-';
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out;
}

}  // namespace vqapp
