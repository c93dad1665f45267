// Pane controls and the print-settings ticket: PPD defaults, loading choices from the ticket's
// PPD dictionary and saving them back under the PPD main keywords.
#include "pane-framework/ticket-settings.h"

#include "pane-framework/option-list.h"
#include "pane-framework/paper.h"
#include "pane-framework/session-ppd.h"
#include "pane-framework/statuses.h"
#include "platform/cf/cf-dictionary.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/scoped-cf.h"
#include "platform/toolkit/control.h"

using vq::ScopedCF;

SInt32 VQListPositionOfValue(const _PDECTRLTBL* row, SInt16 value) {
  return row->popupMenu != nullptr ? value - 1 : value;
}

SInt16 VQValueOfListPosition(const _PDECTRLTBL* row, SInt32 k) {
  return static_cast<SInt16>(row->popupMenu != nullptr ? k + 1 : k);
}

namespace {

// Sets the row's control, when it has one, to value.
void ShowValue(const _PDECTRLTBL& row, SInt16 value) {
  if (row.control != nullptr) SetControlValue(row.control, value);
}

// The row's first list position showing optionIndex, or -1.
SInt32 PositionOfOption(const _PDECTRLTBL& row, UInt16 optionIndex) {
  for (SInt32 k = 0; k < row.optionCount; ++k) {
    if (row.optionIndex[k] == optionIndex) return k;
  }
  return -1;
}

}  // namespace

OSStatus Common_SetDefaultValues(_MyContextBlock* context, PMPrintSession session) {
  if (context == nullptr) return kVQNoContextErr;
  vq::ppd::UniqueCompiledPPD ppd;
  OSStatus status = vq::pane::OpenSessionPPD(session, &ppd);
  if (status != noErr) return status;

  for (SInt32 i = 0; i < context->ctrlCount; ++i) {
    _PDECTRLTBL& row = context->ctrlTable[i];
    if (row.mainIndex == 0) continue;
    PPDUIHeader header{};
    if (!ppdGetUIHeader(ppd.get(), row.mainIndex, &header)) continue;
    auto def = static_cast<UInt16>(header.defaultOptionIndex);
    SInt32 k = PositionOfOption(row, def);
    if (k < 0) continue;  // a default that is not listed leaves the row as it was
    SInt16 value = VQValueOfListPosition(&row, k);
    ShowValue(row, value);
    row.defCtrlValue = value;
    row.defOptionIndex = def;
    row.curOptionIndex = def;
  }

  setInstallableOptions(ppd.get(), ppd.printerInfo());
  _MyUpdatePaperSettings(context, ppd.get(), session);
  // The reload replaces the paper marks just set; the constraint pass disables the paper's
  // excluded choices all the same, since the paper row is one of its sources.
  for (SInt32 i = 0; i < context->ctrlCount; ++i) {
    _MyLoadFixedConstraints(ppd.get(), &context->ctrlTable[i]);
  }
  return noErr;
}

OSStatus Common_LoadTicketSettings(_MyContextBlock* context, CFDictionaryRef ppdDict,
                                   const _KEYTABLE_PPD* keyTable) {
  if (context == nullptr || keyTable == nullptr) return noErr;
  for (SInt32 i = 0; i < context->ctrlCount && keyTable[i].index != -1; ++i) {
    _PDECTRLTBL& row = context->ctrlTable[i];
    if (row.mainIndex == 0) continue;
    ScopedCF<CFStringRef> key(CFStringCreateWithPascalString(
        kCFAllocatorDefault, keyTable[i].keyword, kCFStringEncodingASCII));
    if (!key) continue;
    const void* value = nullptr;
    bool present =
        ppdDict != nullptr && CFDictionaryGetValueIfPresent(ppdDict, key.get(), &value) != 0;
    CFIndex k = -1;
    if (present) {
      // A value that is missing or not a string leaves the row as it is.
      if (value == nullptr || CFGetTypeID(value) != CFStringGetTypeID()) continue;
      if (row.uiList == nullptr) continue;
      k = Common_FindPPDKeyPairsMatch(row.uiList, key.get(), static_cast<CFStringRef>(value));
    }
    if (k < 0 || k >= row.optionCount) {
      // No entry yet, or one that names none of the row's choices (a preset from another
      // PPD, say): the row shows its PPD default, as a fresh dialog would.
      row.curOptionIndex = row.defOptionIndex;
      ShowValue(row, row.defCtrlValue);
      continue;
    }
    row.curOptionIndex = row.optionIndex[k];
    ShowValue(row, VQValueOfListPosition(&row, static_cast<SInt32>(k)));
  }
  return noErr;
}

OSStatus Common_SaveUISettings(_MyContextBlock* context, CFMutableDictionaryRef ppdDict) {
  if (context == nullptr || ppdDict == nullptr) return noErr;
  for (SInt32 i = 0; i < context->ctrlCount; ++i) {
    const _PDECTRLTBL& row = context->ctrlTable[i];
    if (row.mainIndex == 0 || row.optionIndex[0] == 0) continue;
    if (row.control == nullptr || row.uiList == nullptr) continue;
    SInt32 k = VQListPositionOfValue(&row, GetControlValue(row.control));
    // A control value that names no list entry (a pop-up showing no item) writes nothing.
    if (k < 0 || k >= row.optionCount || k >= CFArrayGetCount(row.uiList)) continue;
    auto info = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(row.uiList, k));
    CFDictionarySetValue(ppdDict, CFArrayGetValueAtIndex(info, kVQInfoMainKeyword),
                         CFArrayGetValueAtIndex(info, kVQInfoOptionKeyword));
  }
  return noErr;
}
