// Looking at controls from the user's side: embedded controls, kinds, shown texts and items.
#include "platform/toolkit/user-readback.h"

#include "platform/toolkit/describe-internal.h"

namespace vq::toolkit {

// Lists one level only, so a caller that wants the whole tree calls it again on each result. The
// pointers are borrowed from the container.
std::vector<ControlRef> EmbeddedControls(ControlRef container) {
  std::vector<ControlRef> controls;
  if (!VQIsLive(container)) return controls;
  for (const auto& child : container->children) controls.push_back(child.get());
  return controls;
}

std::optional<VQControlKind> KindOfControl(ControlRef control) {
  if (!VQIsLive(control)) return std::nullopt;
  return control->kind;
}

// A disposed control gives the same empty string as one without text; KindOfControl tells the two
// apart.
std::string ShownText(ControlRef control) {
  return VQIsLive(control) ? VQShownTitle(*control) : std::string();
}

// Texts and enabled flags are copied, so the result stays valid when the menu changes later.
std::vector<ItemState> ControlItems(ControlRef control) {
  std::vector<ItemState> items;
  if (!VQIsLive(control) || !control->menu) return items;
  for (const VQMenuItem& item : control->menu->items) items.push_back({item.text, item.enabled});
  return items;
}

std::string MenuItemText(MenuRef menu, MenuItemIndex item) {
  // Testing for 0 first keeps item - 1U from wrapping. With three items, 3 reads index 2, while 0
  // and 4 give an empty string.
  if (!VQIsLive(menu) || item < 1 || item > menu->items.size()) return std::string();
  return menu->items[item - 1U].text;
}

bool IsPasswordField(ControlRef control) {
  return VQIsLive(control) && control->edit && control->password;
}

bool IsControlShown(ControlRef control) {
  return VQIsLive(control) && VQIsEffectivelyVisible(control);
}

}  // namespace vq::toolkit
