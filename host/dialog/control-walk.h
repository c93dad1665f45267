// Reading a pane the way a person looks at it: the controls in a user pane in embedding
// order, what kind each is, its text and its menu items.
#pragma once

#include <string>
#include <vector>

#include "platform/toolkit/toolkit-types.h"

namespace vq::host {

enum class ShownKind { kPopup, kCheckBox, kLabel, kRadioGroup, kEditField, kGroup, kOther };

// The controls embedded directly in container, in embedding order.
std::vector<ControlRef> SubControls(ControlRef container);
// What kind of control it is, as far as the dialog cares.
ShownKind KindOf(ControlRef control);
// The control's text: a label's text, a check box's title, an edit field's text with one "*"
// per character of a password field (UTF-8; empty when none).
std::string ControlText(ControlRef control);
// The text of item (from 1) of a menu, empty when there is no such item.
std::string MenuItemText(MenuRef menu, MenuItemIndex item);
// True for a password field.
bool IsPasswordField(ControlRef control);
// The items of a radio group (empty for other kinds).
std::vector<std::string> RadioItems(ControlRef control);
// The control's ID number with its signature.
ControlID IDOf(ControlRef control);
// True when the control is shown: it and every control enclosing it are visible.
bool IsShown(ControlRef control);

}  // namespace vq::host
