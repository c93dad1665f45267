// The user's side: the print dialog's window, with the user pane that a pane fills and the
// Print button, which is the window's default button.
#pragma once

#include "platform/toolkit/toolkit-types.h"
#include "platform/vq-api.h"

namespace vq::toolkit {

// Control IDs of the dialog's own controls.
constexpr OSType kDialogSignature = VQFourCharCode("vqdg");
constexpr SInt32 kPrintButtonID = 1;
constexpr SInt32 kFirstUserPaneID = 100;

// Where the dialog puts its user panes (560 x 590, room for the largest pane) and its window.
constexpr Rect kDialogUserPaneBounds{60, 20, 650, 580};
constexpr Rect kDialogWindowBounds{0, 0, 700, 600};

// Creates the dialog window "Print" with a Print push button (default button, ID ('vqdg', 1))
// and one visible user pane (ID ('vqdg', 100)) at kDialogUserPaneBounds. The window belongs
// to the caller (DisposeWindow).
VQ_API OSStatus CreateDialogWindow(WindowRef* outWindow, ControlRef* outUserPane);
// Adds a further user pane with ID ('vqdg', id) at the same place, hidden, for a host that
// gives each pane its own and shows one at a time (SetControlVisibility).
VQ_API OSStatus AddDialogUserPane(WindowRef window, SInt32 id, ControlRef* outUserPane);

}  // namespace vq::toolkit
