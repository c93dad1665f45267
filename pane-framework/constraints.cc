// UI constraints: the context's copy of the PPD's constraint list, fixed constraints, and the
// evaluation of one source row's current choice against one target row's choices.
#include "pane-framework/constraints.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "pane-framework/option-list.h"
#include "pane-framework/statuses.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/scoped-cf.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/disable-cause.h"
#include "platform/toolkit/menu.h"

namespace {

// Disables the target's main control and its label, noting the cause on the control.
void DisableRowControls(const _PDECTRLTBL& row, const VQDisableCause& cause) {
  if (row.control != nullptr) {
    DisableControl(row.control);
    VQNoteControlDisableCause(row.control, &cause);
  }
  if (row.labelControl != nullptr) DisableControl(row.labelControl);
}

// Disables list position j: its menu item for a pop-up, the whole control for a check box;
// the cause is noted where the user will meet it.
void DisableChoice(const _PDECTRLTBL& row, SInt32 j, const VQDisableCause& cause) {
  if (row.popupMenu != nullptr) {
    const auto item = static_cast<MenuItemIndex>(j + 1);
    DisableMenuItem(row.popupMenu, item);
    VQNoteMenuItemDisableCause(row.popupMenu, item, &cause);
  } else {
    DisableRowControls(row, cause);
  }
}

// The source row's current choice as the cause of what it rules out.
VQDisableCause CauseOf(const _PDECTRLTBL& source) {
  return {source.mainIndex, static_cast<SInt16>(source.curOptionIndex), false};
}

// The first list position showing optionIndex, or -1.
SInt32 FindOption(const _PDECTRLTBL& row, UInt16 optionIndex) {
  for (SInt32 j = 0; j < row.optionCount; ++j) {
    if (row.optionIndex[j] == optionIndex) return j;
  }
  return -1;
}

}  // namespace

OSStatus Common_GetUIConstraintsFromPPD(PPDContextViel ppd, UIConstraintList** outList) {
  if (outList == nullptr) return kVQMissingArgumentErr;
  *outList = nullptr;
  UIConstraintListHandle handle = getUIConstraintListH(ppd);
  if (handle == nullptr || *handle == nullptr) return kVQNoContextErr;
  SInt16 count = (*handle)->count;
  std::size_t entries = count > 0 ? static_cast<std::size_t>(count) : 1;
  auto* copy = static_cast<UIConstraintList*>(
      std::calloc(1, offsetof(UIConstraintList, entries) + entries * sizeof(UIConstraintEntry)));
  if (copy == nullptr) return kVQOutOfMemoryErr;
  copy->count = count;
  if (count > 0) {
    std::memcpy(copy->entries, (*handle)->entries,
                static_cast<std::size_t>(count) * sizeof(UIConstraintEntry));
  }
  *outList = copy;
  return noErr;
}

void VQFreeConstraintList(UIConstraintList* list) {
  std::free(list);
}

void _MyApplyFixedConstraints(_PDECTRLTBL* row) {
  if (row == nullptr || row->mainIndex == 0) return;
  // The installed option behind a fixed constraint is the PPD's to tell
  // (VQppdGetFixedConstraintCause); the note says only that it is one.
  const VQDisableCause installed{0, 0, true};
  for (SInt32 j = 0; j < row->optionCount; ++j) {
    if (row->fixedConstraint[j] == 1) DisableChoice(*row, j, installed);
  }
}

void _MyApplyConstraintEntry(const UIConstraintEntry& entry, _PDECTRLTBL* target,
                             const _PDECTRLTBL* source) {
  auto targetMain = static_cast<UInt16>(target->mainIndex);
  if (entry.main1 != static_cast<UInt16>(source->mainIndex)) return;
  if (entry.option1 == 0 && entry.main2 == targetMain) {
    // Any choice of the source but its default forbids the target's choice (or, without
    // one, the target's first item).
    if (source->curOptionIndex == 0 || source->curOptionIndex == source->defOptionIndex) return;
    if (entry.option2 == 0) {
      if (target->optionCount >= 1) DisableChoice(*target, 0, CauseOf(*source));
    } else {
      SInt32 j = FindOption(*target, entry.option2);
      if (j >= 0) DisableChoice(*target, j, CauseOf(*source));
    }
    return;
  }
  if (source->curOptionIndex != entry.option1 || entry.main2 != targetMain) return;
  if (entry.option2 == 0) {
    for (SInt32 j = 0; j < target->optionCount; ++j) DisableChoice(*target, j, CauseOf(*source));
    return;
  }
  SInt32 j = FindOption(*target, entry.option2);
  if (j < 0) return;
  if (target->popupMenu != nullptr) {
    DisableChoice(*target, j, CauseOf(*source));
    return;
  }
  // A check box on the forbidden choice is moved to its other state before it is disabled.
  if (target->curOptionIndex == entry.option2 && target->control != nullptr) {
    SInt16 value = GetControlValue(target->control) == 1 ? 0 : 1;
    SetControlValue(target->control, value);
    target->curOptionIndex = target->optionIndex[value];
  }
  DisableRowControls(*target, CauseOf(*source));
}

SInt32 Common_SetControlConstraint(_MyContextBlock* /*context*/, const UIConstraintList* list,
                                   _PDECTRLTBL* target, const _PDECTRLTBL* source) {
  if (list == nullptr || target == nullptr || source == nullptr) return 0;
  if (target->mainIndex == 0 || source->mainIndex == 0 || target == source) return 0;
  // Every entry acts in list order; none ends the scan.
  for (SInt16 e = 0; e < list->count; ++e)
    _MyApplyConstraintEntry(list->entries[e], target, source);
  return 1;
}

void Common_ResetControlConstraint(_MyContextBlock* context, const UIConstraintList* list,
                                   PPDContextViel /*ppd*/, const _PDECTRLTBL* changedRow,
                                   _PDECTRLTBL* rows) {
  if (context == nullptr || rows == nullptr) return;
  for (SInt32 i = 0; i < context->ctrlCount; ++i) {
    _PDECTRLTBL* row = &rows[i];
    if (row == changedRow) continue;
    if (row->popupMenu != nullptr) {
      EnableAllMenuItems(row->popupMenu);
    } else {
      if (row->control != nullptr) EnableControl(row->control);
      if (row->labelControl != nullptr) EnableControl(row->labelControl);
    }
    row->curOptionIndex = 0;
    _MyApplyFixedConstraints(row);
    for (SInt32 s = 0; s < context->otherCtrlCount; ++s) {
      Common_SetControlConstraint(context, list, row, &context->otherCtrlTable[s]);
    }
    Common_SetControlConstraint(context, list, row, changedRow);
  }
}

UInt16 _MyGetOIndexFromTable(const _PDECTRLTBL* row, ConstStr255Param keyword) {
  if (row == nullptr || row->uiList == nullptr || keyword == nullptr) return 0;
  vq::ScopedCF<CFStringRef> wanted(
      CFStringCreateWithPascalString(kCFAllocatorDefault, keyword, kCFStringEncodingASCII));
  if (!wanted) return 0;
  CFIndex count = CFArrayGetCount(row->uiList);
  for (CFIndex j = 0; j < count && j < row->optionCount; ++j) {
    auto info = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(row->uiList, j));
    auto option = static_cast<CFStringRef>(CFArrayGetValueAtIndex(info, kVQInfoOptionKeyword));
    if (option != nullptr && CFStringCompare(option, wanted.get(), 0) == kCFCompareEqualTo) {
      return row->optionIndex[j];
    }
  }
  return 0;
}
