// Walks a user pane's controls through the toolkit's user-side inspection calls.
#include "host/dialog/control-walk.h"

#include "platform/toolkit/toolkit.h"

namespace vq::host {

// Gives the dialog code a narrow, read-only view of the toolkit's controls. Most functions pass
// one question straight on to the toolkit, while KindOf reduces its control kinds to the few that
// the dialog tells apart, and RadioItems relies on that.
std::vector<ControlRef> SubControls(ControlRef container) {
  return vq::toolkit::EmbeddedControls(container);
}

ShownKind KindOf(ControlRef control) {
  // A control for which the toolkit reports no kind is treated as a root, which ends in kOther
  // like every kind without a case here.
  switch (vq::toolkit::KindOfControl(control).value_or(VQControlKind::kRoot)) {
    case VQControlKind::kPopupButton:
      return ShownKind::kPopup;
    case VQControlKind::kCheckBox:
      return ShownKind::kCheckBox;
    case VQControlKind::kStaticText:
      return ShownKind::kLabel;
    case VQControlKind::kRadioGroup:
      return ShownKind::kRadioGroup;
    case VQControlKind::kEditText:
      return ShownKind::kEditField;
    case VQControlKind::kGroup:
      return ShownKind::kGroup;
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

bool IsPasswordField(ControlRef control) {
  return vq::toolkit::IsPasswordField(control);
}

std::vector<std::string> RadioItems(ControlRef control) {
  std::vector<std::string> items;
  if (KindOf(control) != ShownKind::kRadioGroup) return items;
  for (const vq::toolkit::ItemState& item : vq::toolkit::ControlItems(control)) {
    items.push_back(item.text);
  }
  return items;
}

ControlID IDOf(ControlRef control) {
  // The status of GetControlID is not passed on; the zero start value keeps id from being returned
  // uninitialised.
  ControlID id{0, 0};
  GetControlID(control, &id);
  return id;
}

bool IsShown(ControlRef control) {
  return vq::toolkit::IsControlShown(control);
}

}  // namespace vq::host
