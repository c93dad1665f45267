// Windows: root control, default button, lookup of controls by ID, and disposal.
#include "platform/toolkit/window.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/toolkit-internal.h"

// The first control at or below control with that ID, depth first in embedding order.
static VQControl* FindByID(VQControl* control, const ControlID& id) {
  if (control->kind != VQControlKind::kRoot && control->id.signature == id.signature &&
      control->id.id == id.id) {
    return control;
  }
  for (auto& child : control->children) {
    if (VQControl* found = FindByID(child.get(), id)) return found;
  }
  return nullptr;
}

OSStatus GetControlByID(WindowRef window, const ControlID* id, ControlRef* outControl) {
  if (!outControl || !id) return paramErr;
  *outControl = nullptr;
  if (!VQIsLive(window)) return paramErr;
  VQControl* found = FindByID(window->root.get(), *id);
  if (!found) return errUnknownControl;
  *outControl = found;
  return noErr;
}

WindowRef GetControlOwner(ControlRef control) {
  return VQIsLive(control) ? control->owner : nullptr;
}

OSStatus GetRootControl(WindowRef window, ControlRef* outControl) {
  if (!outControl) return paramErr;
  *outControl = nullptr;
  if (!VQIsLive(window)) return paramErr;
  *outControl = window->root.get();
  return noErr;
}

OSStatus GetWindowDefaultButton(WindowRef window, ControlRef* outControl) {
  if (!outControl) return paramErr;
  *outControl = nullptr;
  if (!VQIsLive(window)) return paramErr;
  *outControl = window->defaultButton;
  return noErr;
}

void DisposeWindow(WindowRef window) {
  if (!VQIsLive(window)) return;
  // The window owns itself from the caller's point of view; taking it back destroys it with
  // its root control and so with every control and handler in it.
  std::unique_ptr<VQWindow> owned(window);
}
