// Pop-up menus: items numbered from 1 in append order, each with its own enabled state; item 0
// stands for the whole menu.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/toolkit/toolkit-types.h"
#include "platform/vq-api.h"

enum : MenuItemAttributes { kMenuItemAttrDisabled = 1U << 0 };

extern "C" {

// The menu of a pop-up button, or NULL for any other control.
VQ_API MenuRef GetControlPopupMenuHandle(ControlRef control);
VQ_API UInt16 CountMenuItems(MenuRef menu);
// Deletes count items from firstItem (from 1) on; a range past the last item is cut short.
VQ_API OSStatus DeleteMenuItems(MenuRef menu, MenuItemIndex firstItem, ItemCount count);
// Appends an item with that text (copied as it is, no metacharacters); outNewItem (may be
// NULL) receives its number.
VQ_API OSStatus AppendMenuItemTextWithCFString(MenuRef menu, CFStringRef text,
                                               MenuItemAttributes attributes, MenuCommand command,
                                               MenuItemIndex* outNewItem);
// Enables the menu and all its items.
VQ_API void EnableAllMenuItems(MenuRef menu);
// Disables one item (0: the whole menu); an unknown item is ignored.
VQ_API void DisableMenuItem(MenuRef menu, MenuItemIndex item);
// The item's own enabled state (0: the whole menu's); false for an unknown item.
VQ_API Boolean IsMenuItemEnabled(MenuRef menu, MenuItemIndex item);

}  // extern "C"
