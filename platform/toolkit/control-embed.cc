// Embedding: moving a control and its subtree into another container, possibly in another
// window.
#include <algorithm>

#include "platform/toolkit/control.h"
#include "platform/toolkit/toolkit-internal.h"

bool VQIsWithin(const VQControl* candidate, const VQControl* control) {
  for (const VQControl* c = candidate; c; c = c->super) {
    if (c == control) return true;
  }
  return false;
}

// Takes the control out of its container's children, handing over the ownership.
static std::unique_ptr<VQControl> Detach(VQControl* control) {
  auto& siblings = control->super->children;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [control](const auto& child) { return child.get() == control; });
  std::unique_ptr<VQControl> owned = std::move(*it);
  siblings.erase(it);
  return owned;
}

OSStatus EmbedControl(ControlRef control, ControlRef container) {
  if (!VQIsLive(control) || !VQIsLive(container)) return paramErr;
  if (!control->super) return errCantEmbedRoot;
  if (!VQControlKindEmbeds(container->kind)) return errControlIsNotEmbedder;
  if (VQIsWithin(container, control)) return errCantEmbedIntoSelf;
  if (control->super == container) return noErr;

  // A default button that leaves its window is no longer that window's default button.
  VQWindow* from = control->owner;
  if (from && from != container->owner && from->defaultButton &&
      VQIsWithin(from->defaultButton, control)) {
    from->defaultButton = nullptr;
  }
  // Likewise the keyboard focus: a window's focus is always one of its own controls.
  if (from && from != container->owner && from->focus && VQIsWithin(from->focus, control)) {
    from->focus = nullptr;
  }
  VQAdoptControl(container, Detach(control));
  return noErr;
}
