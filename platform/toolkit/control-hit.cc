// A control hit: the event that follows a user's click once the control's value has changed,
// and its default behaviour.
#include "platform/toolkit/event-internal.h"

bool VQSendControlHit(VQControl* control) {
  VQEvent event;
  event.eventClass = kEventClassControl;
  event.eventKind = kEventControlHit;
  ControlRef hit = control;
  VQSetEventParameter(&event, kEventParamDirectObject, typeControlRef, hit);
  VQWindow* window = control->owner;
  if (VQSendEventToTarget(&control->target, &event) != eventNotHandledErr) return false;
  // A handler may have disposed of the window; its default action then has nowhere to go.
  if (!VQIsLive(control) || !VQIsLive(window) || control->owner != window) return false;
  if (window->defaultButton == control) ++window->defaultActions;
  return true;
}
