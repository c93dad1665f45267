// The user's side: looking at a window the way a person does, for a host that shows panes
// itself (the description functions in describe.h print a whole window instead).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/toolkit/control-kind.h"
#include "platform/toolkit/toolkit-types.h"
#include "platform/vq-api.h"

namespace vq::toolkit {

// One item of a pop-up button's menu or of a radio group.
struct ItemState {
  std::string text;  // UTF-8
  bool enabled = true;
};

// The controls embedded directly in container, in embedding order; empty for a disposed one.
VQ_API std::vector<ControlRef> EmbeddedControls(ControlRef container);
// The control's kind; nothing for a disposed control.
VQ_API std::optional<VQControlKind> KindOfControl(ControlRef control);
// The text a person sees on the control (UTF-8): a label's text, a title, a field's text with
// one "*" per character for a password field.
VQ_API std::string ShownText(ControlRef control);
// The items of a pop-up button or radio group (empty for other kinds).
VQ_API std::vector<ItemState> ControlItems(ControlRef control);
// The text of item (from 1) of a menu; empty when there is no such item.
VQ_API std::string MenuItemText(MenuRef menu, MenuItemIndex item);
// True for a password field (whose text is shown one "*" per character).
VQ_API bool IsPasswordField(ControlRef control);
// True when the control and every control that encloses it are visible.
VQ_API bool IsControlShown(ControlRef control);

}  // namespace vq::toolkit
