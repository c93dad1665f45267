// Walks a user pane's controls. The public toolkit offers no way to list a container's
// children, ask a control's kind or read a menu item's text, so this one file reads the
// toolkit's records; everything else in the host uses the public calls.
#include "host/control-walk.h"

#include "platform/toolkit/toolkit-internal.h"
#include "platform/toolkit/toolkit.h"

namespace vq::host {

std::vector<ControlRef> SubControls(ControlRef container) {
  std::vector<ControlRef> children;
  if (!VQIsLive(container)) return children;
  for (const auto& child : container->children) children.push_back(child.get());
  return children;
}

ShownKind KindOf(ControlRef control) {
  if (!VQIsLive(control)) return ShownKind::kOther;
  switch (control->kind) {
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
  return VQIsLive(control) ? control->title : std::string();
}

std::string MenuItemText(MenuRef menu, MenuItemIndex item) {
  if (!VQIsLive(menu) || item < 1 || item > menu->items.size()) return std::string();
  return menu->items[item - 1U].text;
}

bool IsShown(ControlRef control) {
  return VQIsLive(control) && VQIsEffectivelyVisible(control);
}

}  // namespace vq::host
