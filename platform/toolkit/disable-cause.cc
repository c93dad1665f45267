// Disable causes, kept beside the enabled flags of menu items and controls.
#include "platform/toolkit/disable-cause.h"

#include "platform/toolkit/toolkit-internal.h"

namespace {

// The item's record, or null for an unknown item.
VQMenuItem* ItemOf(MenuRef menu, MenuItemIndex item) {
  // Item numbers start at 1: with three items, 1 to 3 pass and 3 reaches items[2]. Refusing 0 here
  // also keeps the subtraction below from wrapping round.
  if (!VQIsLive(menu) || item < 1 || item > menu->items.size()) return nullptr;
  return &menu->items[item - 1U];
}

}  // namespace

void VQNoteMenuItemDisableCause(MenuRef menu, MenuItemIndex item, const VQDisableCause* cause) {
  VQMenuItem* record = ItemOf(menu, item);
  if (record == nullptr || cause == nullptr || record->enabled || record->cause) return;
  // The structure itself is copied, so the caller's may be a local variable.
  record->cause = *cause;
}

void VQNoteControlDisableCause(ControlRef control, const VQDisableCause* cause) {
  if (!VQIsLive(control) || cause == nullptr || control->enabled || control->cause) return;
  control->cause = *cause;
}

Boolean VQGetMenuItemDisableCause(MenuRef menu, MenuItemIndex item, VQDisableCause* cause) {
  const VQMenuItem* record = ItemOf(menu, item);
  // The enabled flag is tested as well as the note, so a note is reported only while the item is
  // disabled. On false, *cause is left as the caller had it.
  if (record == nullptr || record->enabled || !record->cause || cause == nullptr) return false;
  *cause = *record->cause;
  return true;
}

Boolean VQGetControlDisableCause(ControlRef control, VQDisableCause* cause) {
  if (!VQIsLive(control) || control->enabled || !control->cause || cause == nullptr) return false;
  *cause = *control->cause;
  return true;
}
