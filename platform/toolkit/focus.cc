// The keyboard focus: setting, clearing and moving it through a window's edit fields, with the
// set-focus-part events to the fields concerned.
#include "platform/toolkit/focus.h"

#include <vector>

#include "platform/toolkit/edit-text-internal.h"
#include "platform/toolkit/event-internal.h"

namespace {

// Whether a user could put the focus into the control.
bool CanTakeFocus(const VQControl* control) {
  return control->edit && VQIsEffectivelyVisible(control) && VQIsEffectivelyEnabled(control);
}

// Tells the control that it gains or loses the focus. A field gaining the focus by Tab or
// Shift-Tab has its whole text selected, unless a handler consumed the event.
void SendFocusPart(VQControl* control, ControlPartCode part, bool gaining) {
  if (!VQIsLive(control)) return;
  VQEvent event;
  event.eventClass = kEventClassControl;
  event.eventKind = kEventControlSetFocusPart;
  VQSetEventParameter(&event, kEventParamDirectObject, typeControlRef, control);
  VQSetEventParameter(&event, kEventParamControlPart, typeControlPartCode, part);
  const OSStatus status = VQSendEventToTarget(&control->target, &event);
  if (status != eventNotHandledErr || !VQIsLive(control) || !control->edit) return;
  if (gaining && (part == kControlFocusNextPart || part == kControlFocusPrevPart)) {
    VQEditSetSelection(control->edit.get(), 0, static_cast<SInt32>(control->edit->text.size()));
  }
}

void CollectFocusable(VQControl* control, std::vector<VQControl*>* out) {
  if (CanTakeFocus(control)) out->push_back(control);
  for (auto& child : control->children) CollectFocusable(child.get(), out);
}

// Moves the focus one field forwards (step 1) or backwards (step -1).
OSStatus MoveFocus(WindowRef window, int step) {
  if (!VQIsLive(window)) return paramErr;
  std::vector<VQControl*> fields;
  CollectFocusable(window->root.get(), &fields);
  if (fields.empty()) return noErr;
  const auto count = static_cast<int>(fields.size());
  int next = step > 0 ? 0 : count - 1;
  for (int i = 0; i < count; ++i) {
    if (fields[static_cast<size_t>(i)] == window->focus) {
      next = ((i + step) % count + count) % count;
      break;
    }
  }
  VQControl* target = fields[static_cast<size_t>(next)];
  if (target == window->focus) return noErr;
  const ControlPartCode part = step > 0 ? kControlFocusNextPart : kControlFocusPrevPart;
  VQControl* old = window->focus;
  window->focus = target;
  if (old) SendFocusPart(old, part, false);
  SendFocusPart(target, part, true);
  return noErr;
}

}  // namespace

OSStatus SetKeyboardFocus(WindowRef window, ControlRef control, ControlPartCode part) {
  if (!VQIsLive(window) || !VQIsLive(control) || control->owner != window) return paramErr;
  if (!CanTakeFocus(control)) return errCouldntSetFocus;
  if (window->focus == control) return noErr;
  VQControl* old = window->focus;
  window->focus = control;
  if (old) SendFocusPart(old, kControlFocusNoPart, false);
  SendFocusPart(control, part, true);
  return noErr;
}

OSStatus ClearKeyboardFocus(WindowRef window) {
  if (!VQIsLive(window)) return paramErr;
  VQControl* old = window->focus;
  window->focus = nullptr;
  if (old) SendFocusPart(old, kControlFocusNoPart, false);
  return noErr;
}

OSStatus GetKeyboardFocus(WindowRef window, ControlRef* outControl) {
  if (!outControl) return paramErr;
  *outControl = nullptr;
  if (!VQIsLive(window)) return paramErr;
  *outControl = window->focus;
  return noErr;
}

OSStatus AdvanceKeyboardFocus(WindowRef window) {
  return MoveFocus(window, 1);
}

OSStatus ReverseKeyboardFocus(WindowRef window) {
  return MoveFocus(window, -1);
}
