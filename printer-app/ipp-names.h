// IPP keywords made from PPD names: the PPD's mixed-case keywords and choices become the
// lower-case, hyphenated keywords IPP clients show, so that the PPD stays the only list.
#pragma once

#include <string>
#include <string_view>

namespace vqapp {

// "PrintModeT4410" -> "print-mode-t4410", "BypassTray" -> "bypass-tray", "1Dot" -> "1-dot",
// "LCT" -> "lct", "DuplexNoTumble" -> "duplex-no-tumble". A hyphen goes before an upper-case
// letter that follows a lower-case letter or a digit, and before a run of digits that follows a
// letter other than a single upper-case prefix ("T4410" stays "t4410"); other characters that
// are not letters or digits become hyphens.
std::string IppKeyword(std::string_view ppd_name);

}  // namespace vqapp
