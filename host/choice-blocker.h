// Why a choice of the dialog is not available: the option and choice whose setting rules it
// out, as the pane that disabled it noted, in the words the dialog gives the user.
#pragma once

#include <optional>
#include <string>

#include "host/ppd-lookup.h"
#include "platform/toolkit/toolkit-types.h"

namespace vq::host {

struct ChoiceBlocker {
  std::string keyword;     // the blocking option's main keyword
  std::string choice;      // its current choice keyword
  bool installed = false;  // an installed option, which the administrator sets
  // What the user reads: "Paper Type is Transparency (choose another paper type first)".
  std::string reason;
};

// The reason given for a disabled choice whose pane noted no cause.
inline constexpr const char* kUnnotedReason = "not available with the current settings";

// The blocker of a disabled pop-up item (from 1) or, for a check box (item ignored), of the
// disabled control; nothing when the item is enabled or the pane noted no cause.
std::optional<ChoiceBlocker> BlockerOf(const PpdLookup& ppd, ControlRef control,
                                       MenuItemIndex item);

// The blocker of a choice (by its option index) that the printer's installed options rule out,
// in the words of a disabled item's: nothing when the installed options allow it.
std::optional<ChoiceBlocker> InstalledBlockerOf(const PpdLookup& ppd, SInt16 optionIndex);

}  // namespace vq::host
