// The keyboard focus of a window: which edit field keys, pastes and input-method text go to.
// Every change tells both fields with the set-focus-part event (class 'cntl', kind 7; the
// control as kEventParamDirectObject, the part as kEventParamControlPart): the field losing
// the focus gets kControlFocusNoPart (or the direction of a Tab), the field gaining it the part
// it was given.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/toolkit/toolkit-types.h"
#include "platform/vq-api.h"

extern "C" {

// Gives the focus to an edit field of the window that is visible and enabled (else
// errCouldntSetFocus). Any part focuses the field, part 0 included; the part travels in the
// event. Focusing the field that has the focus changes nothing and sends no event.
VQ_API OSStatus SetKeyboardFocus(WindowRef window, ControlRef control, ControlPartCode part);
// Takes the focus from the field that has it (which gets kControlFocusNoPart).
VQ_API OSStatus ClearKeyboardFocus(WindowRef window);
// The field with the focus, or NULL with status 0.
VQ_API OSStatus GetKeyboardFocus(WindowRef window, ControlRef* outControl);
// Moves the focus to the next (previous) visible, enabled edit field in embedding order,
// wrapping around, as Tab (Shift-Tab) does; both fields get kControlFocusNextPart
// (kControlFocusPrevPart), and the field gaining the focus has its whole text selected.
OSStatus AdvanceKeyboardFocus(WindowRef window);
OSStatus ReverseKeyboardFocus(WindowRef window);

}  // extern "C"
