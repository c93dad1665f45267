// Control layout at Initialize: each present row's controls are taken from the nib window,
// stacked from the top of the user pane, embedded, titled, filled and given the change handler.
#include "pane-framework/layout.h"

#include "pane-framework/control-reference.h"
#include "pane-framework/events.h"
#include "pane-framework/option-list.h"
#include "pane-framework/pane-constants.h"
#include "pane-framework/statuses.h"
#include "platform/cf/cf-array.h"
#include "platform/cf/cf-bundle.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/scoped-cf.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/event.h"
#include "platform/toolkit/menu.h"

using vq::ScopedCF;

namespace {

// The installation call passes a count of 1 for this array, and the two must change together.
const EventTypeSpec kControlHitSpec[1] = {{kEventClassControl, kEventControlHit}};

// Forgets a hidden row's controls: they stay in the nib window and go with it, so the row must
// not keep pointers to them (the refresh walks every row's controls).
void HideRow(_PDECTRLTBL& row) {
  // A main index of 0 marks the row as absent. The constraint loading skips such a row, and the
  // change handler can't match it because it rejects index 0 first.
  row.mainIndex = 0;
  row.control = nullptr;
  row.labelControl = nullptr;
  row.popupMenu = nullptr;
}

// Sets the label to the localized keyword followed by ":"; without a text it keeps its own.
void TitleLabel(CFBundleRef bundle, const _KEYTABLE_PPD& key, ControlRef label) {
  if (bundle == nullptr) return;
  ScopedCF<CFStringRef> keyword(
      CFStringCreateWithPascalString(kCFAllocatorDefault, key.keyword, kCFStringEncodingASCII));
  if (!keyword) return;
  // The keyword is also passed as the fallback value, so a keyword without a translation is shown
  // as it is: "Offset" becomes "Offset:".
  ScopedCF<CFStringRef> text(
      CFBundleCopyLocalizedString(bundle, keyword.get(), keyword.get(), nullptr));
  if (!text) return;
  // The localized string can't be changed, so the colon is appended to a mutable copy.
  ScopedCF<CFMutableStringRef> title(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text.get()));
  if (!title) return;
  CFStringAppend(title.get(), CFSTR(":"));
  CFStringRef data = title.get();
  SetControlData(label, kControlEntireControl, kControlStaticTextCFStringTag, sizeof data, &data);
}

}  // namespace

void Common_FillPopupMenu(_PDECTRLTBL* row) {
  row->popupMenu = GetControlPopupMenuHandle(row->control);
  if (row->popupMenu == nullptr) return;
  // Items already in the menu are removed first, so filling it again doesn't add the choices
  // twice.
  DeleteMenuItems(row->popupMenu, 1, CountMenuItems(row->popupMenu));
  CFIndex entries = row->uiList != nullptr ? CFArrayGetCount(row->uiList) : 0;
  for (CFIndex k = 0; k < entries; ++k) {
    auto info = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(row->uiList, k));
    auto name = static_cast<CFStringRef>(CFArrayGetValueAtIndex(info, kVQInfoDisplayName));
    // List position k becomes menu item k + 1. The third choice (k = 2) is item 3, and the change
    // handler subtracts 1 to get back to optionIndex[2].
    AppendMenuItemTextWithCFString(row->popupMenu, name, 0, 0, nullptr);
  }
  // Pop-up values are item numbers, so four choices give a range of 1 to 4.
  SetControlMinimum(row->control, 1);
  SetControlMaximum(row->control, row->optionCount);
}

OSStatus Common_EmbedAndShowControl(ControlRef control, ControlRef container) {
  OSStatus status = EmbedControl(control, container);
  // If embedding fails, the control's visibility is left as it was.
  if (status != noErr) return status;
  return SetControlVisibility(control, true, false);
}

void Common_AdjustControlBounds(ControlRef control, SInt32 dv, SInt32 dh) {
  Rect bounds{};
  GetControlBounds(control, &bounds);
  // Both edges move by the same amount, so the size stays. Only the low 16 bits of the distance
  // count: 65537 moves the control by 1.
  bounds.top = static_cast<SInt16>(bounds.top + static_cast<SInt16>(dv));
  bounds.bottom = static_cast<SInt16>(bounds.bottom + static_cast<SInt16>(dv));
  bounds.left = static_cast<SInt16>(bounds.left + static_cast<SInt16>(dh));
  bounds.right = static_cast<SInt16>(bounds.right + static_cast<SInt16>(dh));
  SetControlBounds(control, &bounds);
}

OSStatus Common_GetControlByID(WindowRef window, SInt32 number, ControlRef* control) {
  ControlID id{kPaneSignature, number};
  return GetControlByID(window, &id, control);
}

void _MyAdjustControlBounds(ControlRef control, ControlRef label, SInt16* cursor, UInt32 lineEnd) {
  Rect bounds{};
  GetControlBounds(control, &bounds);
  auto height = static_cast<SInt16>(bounds.bottom - bounds.top);
  // Only the vertical edges change. The horizontal position comes from the nib, which is what
  // keeps two controls on one line apart.
  bounds.top = *cursor;
  bounds.bottom = static_cast<SInt16>(*cursor + height);
  SetControlBounds(control, &bounds);

  // Read after the control moved: for a check box the label is the control itself.
  Rect labelBounds{};
  GetControlBounds(label, &labelBounds);
  auto labelHeight = static_cast<SInt16>(labelBounds.bottom - labelBounds.top);
  // With the cursor at 20, a pop-up stays at 20 and its label goes to 22. A check box is its own
  // label, so it is first placed at 20 and then ends at 22.
  labelBounds.top = static_cast<SInt16>(bounds.top + kVQLayoutLabelOffset);
  labelBounds.bottom = static_cast<SInt16>(labelBounds.top + labelHeight);
  SetControlBounds(label, &labelBounds);

  // The step uses the control's height, not the label's: a cursor at 20 and a height of 18 give
  // 42. Without lineEnd the cursor stays, so the next control gets the same top.
  if (lineEnd == 1) *cursor = static_cast<SInt16>(*cursor + height + kVQLayoutLineGap);
}

OSStatus Common_EmbedControls(_MyContextBlock* context, ControlRef userPane, WindowRef nibWindow,
                              const _KEYTABLE_PPD* keyTable, PPDContextViel /*ppd*/) {
  if (context == nullptr || keyTable == nullptr) return kVQNoContextErr;
  Rect pane{};
  GetControlBounds(userPane, &pane);
  auto cursor = static_cast<SInt16>(pane.top + kVQLayoutTopMargin);
  OSStatus status = noErr;

  // Key table and control table are walked in step, and the shorter one ends the loop.
  for (SInt32 i = 0; i < context->ctrlCount && keyTable[i].index != -1; ++i) {
    const _KEYTABLE_PPD& key = keyTable[i];
    _PDECTRLTBL& row = context->ctrlTable[i];
    // An absent row doesn't move the cursor, so later rows close up, and its controls are left in
    // the nib window.
    if (row.mainIndex == 0) continue;

    ControlRef control = nullptr;
    ControlRef label = nullptr;
    status = Common_GetControlByID(nibWindow, key.ctrlID, &control);
    if (status == noErr) status = Common_GetControlByID(nibWindow, key.labelID, &label);
    if (status != noErr || control == nullptr || label == nullptr) {
      // A lookup can report success and still yield a null control; the row then needs an error
      // status of its own.
      if (status == noErr) status = errUnknownControl;
      HideRow(row);
      continue;
    }

    _MyAdjustControlBounds(control, label, &cursor, key.lineEnd);
    status = Common_EmbedAndShowControl(control, userPane);
    // For a check box both lookups return the same control, which must not be embedded twice.
    if (status == noErr && label != control) status = Common_EmbedAndShowControl(label, userPane);
    if (status != noErr) {
      // A control already moved into the pane must not stay visible for a hidden row.
      SetControlVisibility(control, false, false);
      HideRow(row);
      continue;
    }
    // The pointers are stored only after both embeddings succeeded, and before the menu is filled,
    // which reads row.control.
    row.control = control;
    row.labelControl = label;

    TitleLabel(context->bundle, key, label);
    // The handler gets the context as its user data, so the context must outlive the installed
    // handler.
    InstallEventHandler(GetControlEventTarget(control), NewEventHandlerUPP(Common_PDEEventHandler),
                        1, kControlHitSpec, context, nullptr);
    // The change handler finds the row by this value; without it a hit on the control would be
    // ignored.
    vq::pane::SetControlMainIndex(control, row.mainIndex);
    if (key.ctrlKind == kVQCtrlKindPopup) Common_FillPopupMenu(&row);
    status = noErr;
  }
  // A later row that succeeds overwrites an earlier failure, so noErr doesn't prove that every row
  // is shown.
  return status;
}
