// Walks a user pane's controls through the toolkit's user-side inspection calls.
#include "host/control-walk.h"

#include "platform/toolkit/toolkit.h"

namespace vq::host {

// Gives a narrow view of a pane's controls: each function puts one question to the toolkit, and
// KindOf folds the toolkit's many kinds into the few that are shown.
std::vector<ControlRef> SubControls(ControlRef container) {
  return vq::toolkit::EmbeddedControls(container);
}

ShownKind KindOf(ControlRef control) {
  // A control whose kind the toolkit cannot tell counts as kRoot, which no case names, so it too
  // ends as kOther.
  switch (vq::toolkit::KindOfControl(control).value_or(VQControlKind::kRoot)) {
    case VQControlKind::kPopupButton:
      return ShownKind::kPopup;
    case VQControlKind::kCheckBox:
      return ShownKind::kCheckBox;
    case VQControlKind::kStaticText:
      return ShownKind::kLabel;
    default:
      return ShownKind::kOther;
  }
}

std::string ControlText(ControlRef control) {
  return vq::toolkit::ShownText(control);
}

std::string MenuItemText(MenuRef menu, MenuItemIndex item) {
  return vq::toolkit::MenuItemText(menu, item);
}

bool IsShown(ControlRef control) {
  return vq::toolkit::IsControlShown(control);
}

}  // namespace vq::host
