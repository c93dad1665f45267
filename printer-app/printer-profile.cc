// Which PPD options become which IPP attributes.
#include "printer-app/printer-profile.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vqapp {

namespace {

// The PPD options set through standard attributes: media and media-col (PageSize, PageRegion,
// InputSlot, MediaType), sides (Duplex), multiple-document-handling (Collate), output-bin,
// print-color-mode (SelectColor), print-quality/printer-resolution (Resolution), and the three
// switches that job-password, job-account-id and job-accounting-user-id turn on.
constexpr std::array<std::string_view, 12> kStandard = {"PageSize",
                                                        "PageRegion",
                                                        "InputSlot",
                                                        "MediaType",
                                                        "Duplex",
                                                        "Collate",
                                                        "OutputBin",
                                                        "SelectColor",
                                                        "Resolution",
                                                        "VQSecurePrintT4410",
                                                        "VQAuthenticationT4410",
                                                        "VQSectionManagementT4410"};

// The vendor attributes' order of preference: what changes the printer's stream first, then the
// finishing and paper choices users make most.
constexpr std::array<std::string_view, 24> kPreferred = {
    "PrintModeT4410", "HoldLocT4410",  "ColorConfig", "TextScreen",      "ImageScreen",
    "Staple",         "Punch",         "Fold",        "Offset",          "Combination",
    "VQMediaColor",   "VQMediaWeight", "Binding",     "PerfectBindMode", "FrontCoverPage",
    "BackCoverPage",  "OutputFaceup",  "GlossyMode",  "PureBlack",       "DestinationProfile",
    "Rotate180",      "PrintPosition", "DateStamp",   "CbJobInformation"};

}  // namespace

bool IsStandardOption(const std::string& keyword) {
  return std::find(kStandard.begin(), kStandard.end(), keyword) != kStandard.end();
}

std::vector<const PpdOption*> VendorOptions(const PpdModel& model, std::size_t max_vendor) {
  std::vector<const PpdOption*> out;
  const auto eligible = [](const PpdOption& o) {
    return o.group != kInstallableGroup && !IsStandardOption(o.keyword) && !o.choices.empty();
  };
  for (std::string_view keyword : kPreferred) {
    const PpdOption* option = model.Find(std::string(keyword));
    if (option && eligible(*option) && out.size() < max_vendor) out.push_back(option);
  }
  for (const PpdOption& option : model.options()) {
    if (out.size() >= max_vendor) break;
    if (eligible(option) && std::find(out.begin(), out.end(), &option) == out.end()) {
      out.push_back(&option);
    }
  }
  return out;
}

InstalledUnits DefaultUnits(const PpdModel& model) {
  InstalledUnits units;
  for (const PpdOption& option : model.options()) {
    if (option.group == kInstallableGroup) units[option.keyword] = option.default_choice;
  }
  return units;
}

}  // namespace vqapp
