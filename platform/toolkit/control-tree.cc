// Building windows and controls, moving controls between containers, and the states that
// depend on the enclosing controls.
#include <algorithm>

#include "platform/toolkit/toolkit-internal.h"

std::unique_ptr<VQWindow> VQNewWindow(const std::string& title, const Rect& bounds) {
  auto window = std::make_unique<VQWindow>();
  window->title = title;
  window->bounds = bounds;
  window->root = VQNewControl(VQControlKind::kRoot);
  window->root->owner = window.get();
  window->root->bounds = Rect{0, 0, static_cast<SInt16>(bounds.bottom - bounds.top),
                              static_cast<SInt16>(bounds.right - bounds.left)};
  return window;
}

std::unique_ptr<VQControl> VQNewControl(VQControlKind kind) {
  auto control = std::make_unique<VQControl>();
  control->kind = kind;
  switch (kind) {
    case VQControlKind::kPopupButton:
    case VQControlKind::kRadioGroup:
      // Items are numbered from 1; with no items yet, nothing is chosen.
      control->menu = std::make_unique<VQMenu>();
      control->minimum = 1;
      control->maximum = 0;
      break;
    case VQControlKind::kCheckBox:
    case VQControlKind::kPushButton:
      control->maximum = 1;
      break;
    case VQControlKind::kEditText:
      control->edit = std::make_unique<VQEditText>();
      break;
    default:
      break;
  }
  return control;
}

// Sets the owner of the control and of everything embedded in it.
static void SetOwnerOfSubtree(VQControl* control, VQWindow* owner) {
  control->owner = owner;
  for (auto& child : control->children) SetOwnerOfSubtree(child.get(), owner);
}

VQControl* VQAdoptControl(VQControl* container, std::unique_ptr<VQControl> control) {
  VQControl* adopted = control.get();
  adopted->super = container;
  SetOwnerOfSubtree(adopted, container->owner);
  container->children.push_back(std::move(control));
  return adopted;
}

bool VQIsEffectivelyEnabled(const VQControl* control) {
  for (const VQControl* c = control; c; c = c->super) {
    if (!c->enabled) return false;
  }
  return true;
}

bool VQIsEffectivelyVisible(const VQControl* control) {
  for (const VQControl* c = control; c; c = c->super) {
    if (!c->visible) return false;
  }
  return true;
}

void VQStoreControlValue(VQControl* control, SInt16 value) {
  // A pop-up button or radio group at 0 has no item chosen; the toolkit keeps that state
  // whatever the range, since callers set it to clear a choice.
  if (value == 0 && VQControlKindChooses(control->kind)) {
    control->value = 0;
    return;
  }
  if (control->minimum <= control->maximum) {
    value = std::clamp(value, control->minimum, control->maximum);
  }
  control->value = value;
}
