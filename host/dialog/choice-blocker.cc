// Reads the disable causes the panes note on menu items and controls and names them.
#include "host/dialog/choice-blocker.h"

#include <cctype>
#include <vector>

#include "host/dialog/control-walk.h"
#include "pane-framework/control-reference.h"
#include "platform/toolkit/toolkit.h"

namespace vq::host {
namespace {

std::string Lowercase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The option indexes of the choices a control shows: the item's for a pop-up, both of a check
// box's (either may be the one ruled out).
std::vector<SInt16> ShownChoices(const PpdLookup& ppd, ControlRef control, MenuItemIndex item) {
  const auto main = vq::pane::ControlMainIndex(control);
  const std::vector<PpdChoice> choices = ppd.Choices(main);
  std::vector<SInt16> indexes;
  if (KindOf(control) == ShownKind::kPopup) {
    if (item >= 1 && item <= choices.size()) indexes.push_back(choices[item - 1U].optionIndex);
  } else {
    for (const PpdChoice& choice : choices) indexes.push_back(choice.optionIndex);
  }
  return indexes;
}

// What the user does to lift the blocker: an on-off option (a check box) is turned off or on,
// any other gets another choice.
std::string WhatToDo(const PpdLookup& ppd, SInt16 mainIndex, const std::string& choice,
                     const std::string& label) {
  const std::vector<PpdChoice> choices = ppd.Choices(mainIndex);
  const bool onOff =
      choices.size() == 2 && ((choices[0].keyword == "False" && choices[1].keyword == "True") ||
                              (choices[0].keyword == "True" && choices[1].keyword == "False"));
  if (onOff) return "turn " + label + (choice == "True" ? " off" : " on");
  return "choose another " + Lowercase(label);
}

}  // namespace

std::optional<ChoiceBlocker> BlockerOf(const PpdLookup& ppd, ControlRef control,
                                       MenuItemIndex item) {
  VQDisableCause cause{};
  // A pop-up greyed out as a whole carries its cause on the control rather than on an item.
  const bool noted =
      (KindOf(control) == ShownKind::kPopup &&
       VQGetMenuItemDisableCause(GetControlPopupMenuHandle(control), item, &cause)) ||
      VQGetControlDisableCause(control, &cause);
  if (!noted) return std::nullopt;
  // A pane knows only that an installed option rules the choice out; the PPD knows which.
  if (cause.installed && cause.mainIndex == 0) {
    for (SInt16 shown : ShownChoices(ppd, control, item)) {
      if (const auto fixed = ppd.FixedCause(shown)) {
        cause.mainIndex = fixed->first;
        cause.optionIndex = fixed->second;
        break;
      }
    }
  }
  return DescribeBlocker(ppd, cause.mainIndex, cause.optionIndex, cause.installed != 0);
}

std::optional<ChoiceBlocker> DescribeBlocker(const PpdLookup& ppd, SInt16 mainIndex,
                                             SInt16 optionIndex, bool installed) {
  const auto choice = ppd.ChoiceOfIndex(optionIndex);
  if (mainIndex == 0 || !choice || choice->first != mainIndex) return std::nullopt;
  ChoiceBlocker blocker;
  blocker.keyword = ppd.MainKeyword(mainIndex);
  blocker.choice = choice->second.keyword;
  blocker.installed = installed || ppd.IsInstallable(mainIndex);
  const std::string label = ppd.MainText(mainIndex);
  blocker.reason =
      label + " is " + choice->second.displayName +
      (blocker.installed ? " (an installed option the administrator set)"
                         : " (" + WhatToDo(ppd, mainIndex, blocker.choice, label) + " first)");
  return blocker;
}

std::optional<ChoiceBlocker> InstalledBlockerOf(const PpdLookup& ppd, SInt16 optionIndex) {
  const auto fixed = ppd.FixedCause(optionIndex);
  if (!fixed) return std::nullopt;
  return DescribeBlocker(ppd, fixed->first, fixed->second, true);
}

}  // namespace vq::host
