// Filling the control tables from the key tables and the compiled PPD: main indexes, choice
// lists, defaults and the per-choice fixed-constraint flags.
#include <cstring>

#include "pane-framework/context.h"
#include "pane-framework/option-list.h"
#include "pane-framework/pane-constants.h"
#include "pane-framework/statuses.h"

namespace {

// (Re)creates the row's choice list from the PPD; the row keeps mainIndex only when the list
// has a choice. The listing's status.
OSStatus ListRow(PPDContextViel ppd, const _KEYTABLE_PPD& key, _PDECTRLTBL& row) {
  if (row.uiList != nullptr) CFRelease(row.uiList);
  row.uiList = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  OSStatus status =
      Common_GetUIListFromPPD(ppd, key.keyword, row.uiList, &row.optionCount, row.optionIndex);
  if (row.optionCount <= 0) row.mainIndex = 0;
  return status;
}

}  // namespace

void _MyLoadFixedConstraints(PPDContextViel ppd, _PDECTRLTBL* row) {
  if (row == nullptr || row->mainIndex == 0) return;
  std::memset(row->fixedConstraint, 0, sizeof row->fixedConstraint);
  SInt16 choices = ppdCountUIOptions(ppd, row->mainIndex);
  // The flag of list position k is read from the choice that position lists (found by its
  // option index), not from choice number k: a choice left out of the list would otherwise
  // shift every later flag onto the wrong item.
  for (SInt16 i = 0; i < choices; ++i) {
    PPDUIOption record{};
    if (!ppdGetIndUIOption(ppd, row->mainIndex, i, &record)) continue;
    auto option = static_cast<UInt16>(record.optionIndex);
    if (i < row->optionCount && row->optionIndex[i] == option) {
      row->fixedConstraint[i] = record.fixedConstraint;
      continue;
    }
    for (SInt16 k = 0; k < row->optionCount; ++k) {
      if (row->optionIndex[k] == option) {
        row->fixedConstraint[k] = record.fixedConstraint;
        break;
      }
    }
  }
}

OSStatus Common_InitPDECtrlTable(_MyContextBlock* context, PPDContextViel ppd,
                                 PMPrintSession session, const _KEYTABLE_PPD* keyTable,
                                 SInt32 firstRow) {
  if (context == nullptr || keyTable == nullptr) return kVQNoContextErr;
  PMTicketRef printerInfo = 0;
  OSStatus status = Common_GetTicketFromSession(session, kVQPrinterInfoTicketKey, &printerInfo);
  if (status != noErr) return status;
  setInstallableOptions(ppd, printerInfo);

  for (SInt32 r = 0; keyTable[r].index != -1; ++r) {
    SInt32 at = firstRow + r;
    if (at < 0 || at >= context->otherCtrlCount) break;
    _PDECTRLTBL& row = context->otherCtrlTable[at];
    row.mainIndex = ppdGetMainIndex(ppd, keyTable[r].keyword);
    if (row.mainIndex == 0) continue;
    ListRow(ppd, keyTable[r], row);
    PPDUIHeader header{};
    if (ppdGetUIHeader(ppd, row.mainIndex, &header)) {
      row.defOptionIndex = static_cast<UInt16>(header.defaultOptionIndex);
    }
    _MyLoadFixedConstraints(ppd, &row);
  }
  return noErr;
}

// Lists the choices of every own-table row; the status of the last listing performed.
OSStatus _MyInitOwnCtrlTable(_MyContextBlock* context, PPDContextViel ppd) {
  OSStatus status = noErr;
  for (SInt32 i = 0; i < context->ctrlCount; ++i) {
    _PDECTRLTBL& row = context->ctrlTable[i];
    row.mainIndex = ppdGetMainIndex(ppd, kCurrentPPDKeyTable[i].keyword);
    if (row.mainIndex != 0) status = ListRow(ppd, kCurrentPPDKeyTable[i], row);
  }
  return status;
}
