// Pop-up menus: items with texts and enabled states.
#include "platform/toolkit/menu.h"

#include <algorithm>
#include <limits>

#include "platform/toolkit/toolkit-internal.h"

// Edits and queries the item list of a pop-up button's menu, reached through a pointer the caller
// borrows from the control. An item's number is its vector position plus one, so a deletion
// renumbers the items after it. The liveness test comes before any other use of the menu, and a
// dead one yields an error, zero, false or no action.
MenuRef GetControlPopupMenuHandle(ControlRef control) {
  if (!VQIsLive(control) || control->kind != VQControlKind::kPopupButton) return nullptr;
  return control->menu.get();
}

UInt16 CountMenuItems(MenuRef menu) {
  return VQIsLive(menu) ? static_cast<UInt16>(menu->items.size()) : 0;
}

OSStatus DeleteMenuItems(MenuRef menu, MenuItemIndex firstItem, ItemCount count) {
  if (!VQIsLive(menu) || firstItem < 1) return paramErr;
  size_t first = firstItem - 1U;
  if (count == 0 || first >= menu->items.size()) return noErr;
  // Clamping to what is left keeps the sum within the vector: with 5 items, firstItem 4 and count
  // 10, first is 3, min(10, 2) is 2, and positions 3 and 4 go.
  size_t last = first + std::min<size_t>(count, menu->items.size() - first);
  menu->items.erase(menu->items.begin() + static_cast<std::ptrdiff_t>(first),
                    menu->items.begin() + static_cast<std::ptrdiff_t>(last));
  return noErr;
}

OSStatus AppendMenuItemTextWithCFString(MenuRef menu, CFStringRef text,
                                        MenuItemAttributes attributes, MenuCommand /*command*/,
                                        MenuItemIndex* outNewItem) {
  if (!VQIsLive(menu) || !text) return paramErr;
  // Item numbers must stay representable as a control value.
  if (menu->items.size() >= static_cast<size_t>(std::numeric_limits<SInt16>::max())) {
    return memFullErr;
  }
  // Built apart, so a text that fails to convert leaves the menu unchanged.
  VQMenuItem item;
  if (!VQCopyUtf8(text, &item.text)) return paramErr;
  item.enabled = (attributes & kMenuItemAttrDisabled) == 0;
  menu->items.push_back(std::move(item));
  if (outNewItem) *outNewItem = static_cast<MenuItemIndex>(menu->items.size());
  return noErr;
}

void EnableAllMenuItems(MenuRef menu) {
  if (!VQIsLive(menu)) return;
  menu->enabled = true;
  for (auto& item : menu->items) {
    item.enabled = true;
    item.cause.reset();
  }
}

void DisableMenuItem(MenuRef menu, MenuItemIndex item) {
  if (!VQIsLive(menu)) return;
  if (item == 0) {
    menu->enabled = false;
  } else if (item <= menu->items.size()) {
    menu->items[item - 1U].enabled = false;
  }
}

Boolean IsMenuItemEnabled(MenuRef menu, MenuItemIndex item) {
  if (!VQIsLive(menu)) return false;
  // The menu's flag and the items' flags are independent: an item can report true while the whole
  // menu is disabled.
  if (item == 0) return menu->enabled;
  return item <= menu->items.size() && menu->items[item - 1U].enabled;
}
