// Windows: the root control that holds every control of the window, the default button, and
// disposal of a window with all its controls.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/toolkit/toolkit-types.h"
#include "platform/vq-api.h"

extern "C" {

// The window's root control, which encloses every other control of the window.
VQ_API OSStatus GetRootControl(WindowRef window, ControlRef* outControl);
// The window's default button (NULL, with status 0, when it has none).
VQ_API OSStatus GetWindowDefaultButton(WindowRef window, ControlRef* outControl);
// Destroys the window and every control still in it, with their handlers.
VQ_API void DisposeWindow(WindowRef window);

}  // extern "C"
