// The pane refresh: paper refresh, re-enabling with fixed constraints, cross-pane reading, the
// constraint pass over both tables, value repair of pop-ups and the enable-state pass.
#include "pane-framework/update.h"

#include "pane-framework/constraint-index-internal.h"
#include "pane-framework/constraints.h"
#include "pane-framework/paper.h"
#include "pane-framework/session-ppd.h"
#include "pane-framework/statuses.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/gestalt.h"
#include "platform/toolkit/menu.h"

namespace {

// The paper needs the page-to-paper settings of systems from 10.4 on.
constexpr SInt32 kLastSystemWithoutPaperRefresh = 0x103F;

// Records the current paper; when it changed, reloads the own rows' fixed-constraint flags.
// The failure to fetch the printer-info ticket or open the PPD, else 0.
OSStatus RefreshPaper(_MyContextBlock* context) {
  SInt32 version = 0;
  if (Gestalt(gestaltSystemVersion, &version) != noErr ||
      version <= kLastSystemWithoutPaperRefresh) {
    return noErr;
  }
  vq::ppd::UniqueCompiledPPD ppd;
  OSStatus status = vq::pane::OpenSessionPPD(context->session, &ppd);
  if (status != noErr) return status;
  if (_MyUpdatePaperSettings(context, ppd.get(), context->session)) {
    for (SInt32 i = 0; i < context->ctrlCount; ++i) {
      _MyLoadFixedConstraints(ppd.get(), &context->ctrlTable[i]);
    }
  }
  return noErr;
}

// Enables the row's controls and menu items, then disables its fixed-constrained choices.
void ReEnable(_PDECTRLTBL& row) {
  if (row.control != nullptr) EnableControl(row.control);
  if (row.labelControl != nullptr) EnableControl(row.labelControl);
  if (row.popupMenu != nullptr) EnableAllMenuItems(row.popupMenu);
  _MyApplyFixedConstraints(&row);
}

// Moves a pop-up off a disabled item: to the default item, or, when the default itself is
// the disabled selection, to the first enabled item.
void RepairValue(_PDECTRLTBL& row) {
  SInt16 value = GetControlValue(row.control);
  if (IsMenuItemEnabled(row.popupMenu, static_cast<MenuItemIndex>(value))) return;
  if (value != row.defCtrlValue) {
    SetControlValue(row.control, row.defCtrlValue);
    row.curOptionIndex = row.defOptionIndex;
    return;
  }
  for (SInt16 k = 1; k <= row.optionCount; ++k) {
    if (IsMenuItemEnabled(row.popupMenu, static_cast<MenuItemIndex>(k))) {
      SetControlValue(row.control, k);
      row.curOptionIndex = row.optionIndex[k - 1];
      return;
    }
  }
}

// A pop-up with fewer than two enabled items, or a disabled check box, greys out its label.
void SetEnableState(const _PDECTRLTBL& row) {
  if (row.popupMenu != nullptr) {
    int enabled = 0;
    for (SInt16 k = 1; k <= row.optionCount; ++k) {
      if (IsMenuItemEnabled(row.popupMenu, static_cast<MenuItemIndex>(k))) ++enabled;
    }
    if (enabled < 2) {
      if (row.control != nullptr) DisableControl(row.control);
      if (row.labelControl != nullptr) DisableControl(row.labelControl);
    }
  } else if (row.control != nullptr && !IsControlEnabled(row.control)) {
    if (row.labelControl != nullptr) DisableControl(row.labelControl);
  }
}

}  // namespace

OSStatus Common_UpdateControls(_MyContextBlock* context, VQUpdateFlag flag) {
  if (context == nullptr) return kVQNoContextErr;
  OSStatus status = noErr;
  bool refresh = flag == VQUpdateRefresh;
  if (refresh && context->otherCtrlTable != nullptr) status = RefreshPaper(context);

  for (SInt32 i = 0; i < context->ctrlCount; ++i) ReEnable(context->ctrlTable[i]);
  if (refresh) _MyReadCrossPaneSettings(context);
  if (context->constraints == nullptr) return status;

  // Every own row against every other-table row, then against every own row. The index
  // visits only the entries that can act on each pair, in list order, so the effect is that of
  // scanning the whole list for each pair.
  vq::pane::ConstraintIndex index(context->constraints);
  auto constrain = [&](_PDECTRLTBL* target, const _PDECTRLTBL* source) {
    if (index.ok()) {
      index.Apply(target, source);
    } else {
      Common_SetControlConstraint(context, context->constraints, target, source);
    }
  };
  for (SInt32 t = 0; t < context->ctrlCount; ++t) {
    for (SInt32 s = 0; s < context->otherCtrlCount; ++s) {
      constrain(&context->ctrlTable[t], &context->otherCtrlTable[s]);
    }
  }
  for (SInt32 t = 0; t < context->ctrlCount; ++t) {
    for (SInt32 s = 0; s < context->ctrlCount; ++s) {
      constrain(&context->ctrlTable[t], &context->ctrlTable[s]);
    }
  }
  for (SInt32 i = 0; i < context->ctrlCount; ++i) {
    _PDECTRLTBL& row = context->ctrlTable[i];
    if (row.control != nullptr && row.popupMenu != nullptr) RepairValue(row);
  }
  for (SInt32 i = 0; i < context->ctrlCount; ++i) SetEnableState(context->ctrlTable[i]);
  return status;
}
