// The user's side: acting on a window as a person would. Each action takes the path of a real
// click: it is refused when the control (or menu item) is hidden or disabled, it changes the
// control's value, then sends the control-hit event to the control's handlers, and when every
// handler passes the event on the toolkit's default behaviour follows.
#pragma once

#include "platform/toolkit/toolkit-types.h"
#include "platform/vq-api.h"

namespace vq::toolkit {

// Chooses item (from 1) of a pop-up button. errControlHiddenOrDisabled for a hidden or
// disabled control or a disabled item, menuItemNotFoundErr for a number past the last item,
// paramErr for a control that is not a pop-up button.
VQ_API OSStatus ChoosePopupItem(ControlRef popup, MenuItemIndex item);
// Ticks a check box: 0 becomes 1, any other value 0.
VQ_API OSStatus TickCheckBox(ControlRef checkBox);
// Chooses item (from 1) of a radio group.
VQ_API OSStatus ChooseRadioItem(ControlRef radioGroup, MenuItemIndex item);
// Clicks a push button; *outDefaultAction (may be NULL) tells whether the hit reached its
// default behaviour (no handler consumed it).
OSStatus ClickPushButton(ControlRef button, bool* outDefaultAction);
// Presses the window's default (Print) button; *outPrinting (may be NULL) tells whether
// printing goes ahead, i.e. no handler consumed the click. errUnknownControl when the window has
// no default button.
VQ_API OSStatus PressPrint(WindowRef window, bool* outPrinting);

}  // namespace vq::toolkit
