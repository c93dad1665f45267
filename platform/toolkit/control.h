// Controls: lookup by ID, values and ranges, own and effective enabled state, visibility,
// bounds, reference values, embedding (also across windows) and control data items.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/toolkit/toolkit-types.h"
#include "platform/vq-api.h"

extern "C" {

// The control of the window with that ID (depth first, in embedding order), or
// errUnknownControl.
VQ_API OSStatus GetControlByID(WindowRef window, const ControlID* id, ControlRef* outControl);
// The control's ID ({0, 0} for the root control and unnamed controls).
VQ_API OSStatus GetControlID(ControlRef control, ControlID* outID);
// The window the control is in, or NULL.
VQ_API WindowRef GetControlOwner(ControlRef control);
// The control that encloses the control; errNoSuperControl for a root control.
VQ_API OSStatus GetSuperControl(ControlRef control, ControlRef* outParent);

// Moves the control, with everything embedded in it, into container, which may be in another
// window. Bounds stay as they are (they are window coordinates).
VQ_API OSStatus EmbedControl(ControlRef control, ControlRef container);

// Values are signed 16-bit. A new value is pinned into minimum...maximum when that range is not
// empty; pop-up buttons and radio groups also take 0, which means no item is chosen.
VQ_API SInt16 GetControlValue(ControlRef control);
VQ_API void SetControlValue(ControlRef control, SInt16 value);
VQ_API void SetControlMinimum(ControlRef control, SInt16 minimum);
VQ_API void SetControlMaximum(ControlRef control, SInt16 maximum);

// The reference value is any 32-bit value of the caller's, read back unchanged.
VQ_API void SetControlReference(ControlRef control, SInt32 reference);
VQ_API SInt32 GetControlReference(ControlRef control);

// The control's own enabled flag.
VQ_API OSStatus EnableControl(ControlRef control);
VQ_API OSStatus DisableControl(ControlRef control);
// True only when the control and every control that encloses it are enabled.
VQ_API Boolean IsControlEnabled(ControlRef control);

// Shows or hides the control (drawing is a no-op: nothing is ever on screen).
VQ_API OSStatus SetControlVisibility(ControlRef control, Boolean visible, Boolean draw);
// Drawing is a no-op.
VQ_API void Draw1Control(ControlRef control);

// Bounds in window coordinates; GetControlBounds returns its outBounds argument.
VQ_API Rect* GetControlBounds(ControlRef control, Rect* outBounds);
VQ_API void SetControlBounds(ControlRef control, const Rect* bounds);

// Control data items by tag (see the tags in toolkit-types.h). kControlStaticTextCFStringTag
// ('cfst') holds a CFStringRef: setting copies the caller's string (size must be
// sizeof(CFStringRef)); getting hands out a new reference that the caller releases.
VQ_API OSStatus SetControlData(ControlRef control, ControlPartCode part, ResType tag, Size size,
                               const void* data);
VQ_API OSStatus GetControlData(ControlRef control, ControlPartCode part, ResType tag,
                               Size bufferSize, void* outBuffer, Size* outActualSize);
VQ_API OSStatus GetControlDataSize(ControlRef control, ControlPartCode part, ResType tag,
                                   Size* outMaxSize);

}  // extern "C"
