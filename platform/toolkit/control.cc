// Control state: ID, enclosing control, value and range, reference value, enabled state,
// visibility and bounds.
#include "platform/toolkit/control.h"

#include "platform/toolkit/toolkit-internal.h"

// Reads and writes single controls behind a liveness check: for a handle that is not live,
// functions with a status return paramErr and the others do nothing or give zeros. Value and range
// changes go through VQStoreControlValue, which pins the value. Enabling, disabling and showing
// touch only the control's own flag; IsControlEnabled also consults the enclosing controls.
OSStatus GetControlID(ControlRef control, ControlID* outID) {
  if (!outID || !VQIsLive(control)) return paramErr;
  *outID = control->id;
  return noErr;
}

OSStatus GetSuperControl(ControlRef control, ControlRef* outParent) {
  if (!outParent) return paramErr;
  *outParent = nullptr;
  if (!VQIsLive(control)) return paramErr;
  if (!control->super) return errNoSuperControl;
  *outParent = control->super;
  return noErr;
}

SInt16 GetControlValue(ControlRef control) {
  if (!VQIsLive(control)) return 0;
  return control->value;
}

void SetControlValue(ControlRef control, SInt16 value) {
  if (VQIsLive(control)) VQStoreControlValue(control, value);
}

void SetControlMinimum(ControlRef control, SInt16 minimum) {
  if (!VQIsLive(control)) return;
  control->minimum = minimum;
  // Pins the current value again; if the minimum now exceeds the maximum, the value stays as it
  // was.
  VQStoreControlValue(control, control->value);
}

void SetControlMaximum(ControlRef control, SInt16 maximum) {
  if (!VQIsLive(control)) return;
  control->maximum = maximum;
  // A value of 7 in 1...10 becomes 5 when the maximum drops to 5, and raising the maximum again
  // does not bring 7 back.
  VQStoreControlValue(control, control->value);
}

void SetControlReference(ControlRef control, SInt32 reference) {
  if (VQIsLive(control)) control->reference = reference;
}

SInt32 GetControlReference(ControlRef control) {
  return VQIsLive(control) ? control->reference : 0;
}

OSStatus EnableControl(ControlRef control) {
  if (!VQIsLive(control)) return paramErr;
  control->enabled = true;
  // Enabling also drops the recorded cause, which DisableControl leaves alone.
  control->cause.reset();
  return noErr;
}

OSStatus DisableControl(ControlRef control) {
  if (!VQIsLive(control)) return paramErr;
  control->enabled = false;
  return noErr;
}

Boolean IsControlEnabled(ControlRef control) {
  return VQIsLive(control) && VQIsEffectivelyEnabled(control);
}

OSStatus SetControlVisibility(ControlRef control, Boolean visible, Boolean /*draw*/) {
  if (!VQIsLive(control)) return paramErr;
  control->visible = visible != 0;
  return noErr;
}

void Draw1Control(ControlRef /*control*/) {}

Rect* GetControlBounds(ControlRef control, Rect* outBounds) {
  if (outBounds) *outBounds = VQIsLive(control) ? control->bounds : Rect{0, 0, 0, 0};
  return outBounds;
}

void SetControlBounds(ControlRef control, const Rect* bounds) {
  if (bounds && VQIsLive(control)) control->bounds = *bounds;
}
