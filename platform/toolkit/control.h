// Controls: lookup by ID, values and ranges, own and effective enabled state, visibility,
// bounds, reference values, embedding (also across windows) and control data items.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/toolkit/toolkit-types.h"

extern "C" {

// The control of the window with that ID (depth first, in embedding order), or
// errUnknownControl.
OSStatus GetControlByID(WindowRef window, const ControlID* id, ControlRef* outControl);
// The control's ID ({0, 0} for the root control and unnamed controls).
OSStatus GetControlID(ControlRef control, ControlID* outID);
// The window the control is in, or NULL.
WindowRef GetControlOwner(ControlRef control);
// The control that encloses the control; errNoSuperControl for a root control.
OSStatus GetSuperControl(ControlRef control, ControlRef* outParent);

// Moves the control, with everything embedded in it, into container, which may be in another
// window. Bounds stay as they are (they are window coordinates).
OSStatus EmbedControl(ControlRef control, ControlRef container);

// Values are signed 16-bit. A new value is pinned into minimum...maximum when that range is not
// empty; pop-up buttons and radio groups also take 0, which means no item is chosen.
SInt16 GetControlValue(ControlRef control);
void SetControlValue(ControlRef control, SInt16 value);
void SetControlMinimum(ControlRef control, SInt16 minimum);
void SetControlMaximum(ControlRef control, SInt16 maximum);

// The reference value is any 32-bit value of the caller's, read back unchanged.
void SetControlReference(ControlRef control, SInt32 reference);
SInt32 GetControlReference(ControlRef control);

// The control's own enabled flag.
OSStatus EnableControl(ControlRef control);
OSStatus DisableControl(ControlRef control);
// True only when the control and every control that encloses it are enabled.
Boolean IsControlEnabled(ControlRef control);

// Shows or hides the control (drawing is a no-op: nothing is ever on screen).
OSStatus SetControlVisibility(ControlRef control, Boolean visible, Boolean draw);
// Drawing is a no-op.
void Draw1Control(ControlRef control);

// Bounds in window coordinates; GetControlBounds returns its outBounds argument.
Rect* GetControlBounds(ControlRef control, Rect* outBounds);
void SetControlBounds(ControlRef control, const Rect* bounds);

// Control data items by tag (see the tags in toolkit-types.h). kControlStaticTextCFStringTag
// ('cfst') holds a CFStringRef: setting copies the caller's string (size must be
// sizeof(CFStringRef)); getting hands out a new reference that the caller releases.
OSStatus SetControlData(ControlRef control, ControlPartCode part, ResType tag, Size size,
                        const void* data);
OSStatus GetControlData(ControlRef control, ControlPartCode part, ResType tag, Size bufferSize,
                        void* outBuffer, Size* outActualSize);
OSStatus GetControlDataSize(ControlRef control, ControlPartCode part, ResType tag,
                            Size* outMaxSize);

}  // extern "C"
