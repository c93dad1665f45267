// Why a menu item or a control is disabled: the pane that disables a choice because of another
// option's setting notes that option and choice here, so that whoever drives the dialog can say
// what blocks the choice. A note lives as long as the item stays disabled.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/toolkit/toolkit-types.h"
#include "platform/vq-api.h"

// The option (PPD main index) and its choice (option index) whose setting rules a choice out.
// installed: the option is one of the printer's installed options, which the administrator
// sets; mainIndex and optionIndex may then be 0 when the pane does not know which one.
struct VQDisableCause {
  SInt16 mainIndex;
  SInt16 optionIndex;
  Boolean installed;
};

extern "C" {

// Notes the cause of a disabled item (from 1) of the menu, or of a disabled control. The first
// cause noted stays until the item or control is enabled again; an enabled item or control,
// an unknown item and a null cause are ignored.
VQ_API void VQNoteMenuItemDisableCause(MenuRef menu, MenuItemIndex item,
                                       const VQDisableCause* cause);
VQ_API void VQNoteControlDisableCause(ControlRef control, const VQDisableCause* cause);
// The noted cause of a disabled item or control; false when it is enabled or has none.
VQ_API Boolean VQGetMenuItemDisableCause(MenuRef menu, MenuItemIndex item, VQDisableCause* cause);
VQ_API Boolean VQGetControlDisableCause(ControlRef control, VQDisableCause* cause);

}  // extern "C"
