// User actions through the click path: reachability, value change, control-hit event.
#include "platform/toolkit/user-actions.h"

#include "platform/toolkit/event-internal.h"

namespace vq::toolkit {

namespace {

// Whether a user can click the control: it must be live, of the kind, visible and enabled.
OSStatus CheckReachable(ControlRef control, VQControlKind kind) {
  if (!VQIsLive(control) || control->kind != kind) return paramErr;
  if (!VQIsEffectivelyVisible(control) || !VQIsEffectivelyEnabled(control)) {
    return errControlHiddenOrDisabled;
  }
  return noErr;
}

// Chooses an item of a pop-up button or radio group.
OSStatus ChooseItem(ControlRef control, VQControlKind kind, MenuItemIndex item) {
  OSStatus status = CheckReachable(control, kind);
  if (status != noErr) return status;
  const VQMenu& menu = *control->menu;
  if (item < 1 || item > menu.items.size()) return menuItemNotFoundErr;
  if (!menu.enabled || !menu.items[item - 1U].enabled) return errControlHiddenOrDisabled;
  VQStoreControlValue(control, static_cast<SInt16>(item));
  VQSendControlHit(control);
  return noErr;
}

}  // namespace

OSStatus ChoosePopupItem(ControlRef popup, MenuItemIndex item) {
  return ChooseItem(popup, VQControlKind::kPopupButton, item);
}

OSStatus ChooseRadioItem(ControlRef radioGroup, MenuItemIndex item) {
  return ChooseItem(radioGroup, VQControlKind::kRadioGroup, item);
}

OSStatus TickCheckBox(ControlRef checkBox) {
  OSStatus status = CheckReachable(checkBox, VQControlKind::kCheckBox);
  if (status != noErr) return status;
  VQStoreControlValue(checkBox, checkBox->value == 0 ? 1 : 0);
  VQSendControlHit(checkBox);
  return noErr;
}

OSStatus ClickPushButton(ControlRef button, bool* outDefaultAction) {
  if (outDefaultAction) *outDefaultAction = false;
  OSStatus status = CheckReachable(button, VQControlKind::kPushButton);
  if (status != noErr) return status;
  bool done = VQSendControlHit(button);
  if (outDefaultAction) *outDefaultAction = done;
  return noErr;
}

OSStatus PressPrint(WindowRef window, bool* outPrinting) {
  if (outPrinting) *outPrinting = false;
  if (!VQIsLive(window)) return paramErr;
  if (!window->defaultButton) return errUnknownControl;
  return ClickPushButton(window->defaultButton, outPrinting);
}

}  // namespace vq::toolkit
