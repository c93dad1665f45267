// Opens the T4410's PPD with libcups for the PPD tests, owning the handle.
#pragma once

#include <cups/ppd.h>

#include <string_view>
#include <vector>

#include "owners/cups-owners.h"

namespace vq::ppdtest {

using PpdPtr = vq::cups::UniquePpdFile;

// Opens the PPD from the source tree (the path comes from the build); empty on failure.
inline PpdPtr OpenT4410Ppd() {
  return PpdPtr(ppdOpenFile(VQ_T4410_PPD_PATH));
}

// The option keywords of `option`'s choices, in the file's order.
inline std::vector<std::string_view> ChoiceKeywords(const ppd_option_t& option) {
  std::vector<std::string_view> keywords;
  for (int i = 0; i < option.num_choices; ++i) keywords.emplace_back(option.choices[i].choice);
  return keywords;
}

}  // namespace vq::ppdtest
