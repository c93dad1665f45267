// The one reading of a pane's shown controls that every view of the dialog is made from: the
// command line's text and JSON (pane-view.h) and the web page's state (web/dialog-state.h).
// Each control in embedding order, with its kind, place, enclosing group, state, text, the PPD
// option it shows with its items, and, for what is greyed out, why.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/dialog/choice-blocker.h"
#include "host/dialog/control-walk.h"
#include "host/dialog/ppd-lookup.h"

namespace vq::host {

struct ItemDescription {
  std::string text;     // what the item shows: a menu item's or radio item's text, a choice's name
  std::string keyword;  // the PPD choice it stands for; empty for a radio item
  bool enabled = true;
  // A disabled item's cause, when its pane noted one.
  std::optional<ChoiceBlocker> blocker;
};

struct ControlDescription {
  ControlRef control = nullptr;
  ShownKind kind = ShownKind::kOther;
  ControlID id{0, 0};
  Rect bounds{0, 0, 0, 0};  // in the window
  int parent = -1;          // the enclosing group's place in the list, -1 at the pane's level
  bool enabled = true;
  std::string text;  // ControlText: a password field's one "*" per character
  // The text of the label placed with it (a pop-up's after it, a field's before it), if any.
  std::optional<std::string> label;
  // Pop-ups and check boxes: the PPD option shown, the control's value and its items (a pop-up's
  // menu items, a check box's off and on choices); radio groups: value and items.
  std::string keyword;
  SInt16 value = 0;
  std::vector<ItemDescription> items;
  // A control greyed out as a whole: what its pane noted as the cause, when it did.
  std::optional<ChoiceBlocker> blocker;
  bool password = false;  // edit fields
};

// The shown pop-ups, check boxes, radio groups, edit fields, labels and groups inside container
// and the groups in it, in embedding order (a group before what it holds).
std::vector<ControlDescription> DescribeShownControls(const PpdLookup& ppd, ControlRef container);

}  // namespace vq::host
