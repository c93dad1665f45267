// Why a choice of the dialog is not available: the option and choice whose setting rules it
// out, as the pane that disabled it noted, in the words the dialog gives the user.
#pragma once

#include <optional>
#include <string>

#include "host/dialog/ppd-lookup.h"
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

// The blocker of that main's choice (an option index), in the same words as BlockerOf;
// installed marks an installed option. Nothing when the index is not a choice of the main.
std::optional<ChoiceBlocker> DescribeBlocker(const PpdLookup& ppd, SInt16 mainIndex,
                                             SInt16 optionIndex, bool installed);

// The installed option that rules out the choice of that option index (the large-capacity tray
// the administrator did not install), in the same words as the panes' notes; nothing when
// none does.
std::optional<ChoiceBlocker> InstalledBlockerOf(const PpdLookup& ppd, SInt16 optionIndex);

}  // namespace vq::host
