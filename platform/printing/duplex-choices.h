// The PPD Duplex choice that each two-sided printing setting of the print settings stands for:
// one table for the panes, which read the setting into their constraint pass, and the host,
// which turns it into a job option.
#pragma once

#include <string_view>

#include "platform/printing/print-keys.h"

namespace vq::printing {

// The Duplex choices one setting may be called, in the order they are looked up. One-sided
// printing is "No" in some PPDs and "None" in most (this printer's included): "No" is looked up
// first, so that PPDs using it keep working, then "None".
struct DuplexChoiceNames {
  SInt32 setting;  // a value of kVQDuplexingKey
  const char* names[2];
};

inline constexpr DuplexChoiceNames kDuplexChoiceNames[] = {
    {kVQDuplexNone, {"No", "None"}},
    {kVQDuplexNoTumble, {"DuplexNoTumble", nullptr}},
    {kVQDuplexTumble, {"DuplexTumble", nullptr}},
    {kVQSimplexTumble, {"No", "None"}},
};

// The first name of the setting's choices for which has_choice(name) is true; nullptr for an
// unknown setting or a PPD that has none of its names.
template <typename HasChoice>
const char* DuplexChoiceFor(SInt32 setting, HasChoice has_choice) {
  for (const DuplexChoiceNames& entry : kDuplexChoiceNames) {
    if (entry.setting != setting) continue;
    for (const char* name : entry.names) {
      if (name != nullptr && has_choice(name)) return name;
    }
    return nullptr;
  }
  return nullptr;
}

// The setting a Duplex choice stands for: the first entry that names it, one-sided printing for
// a choice no entry names.
inline SInt32 DuplexSettingOf(std::string_view choice) {
  for (const DuplexChoiceNames& entry : kDuplexChoiceNames) {
    for (const char* name : entry.names) {
      if (name != nullptr && choice == name) return entry.setting;
    }
  }
  return kVQDuplexNone;
}

}  // namespace vq::printing
