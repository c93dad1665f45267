// The static key tables that drive every pane: one row per PPD option keyword with the ids of
// the controls that show it, the five tables every plug-in carries and the supported models.
#pragma once

#include <array>

#include "bundles/pane-bundles.h"
#include "platform/cf/cf-base.h"

// One key-table row. A row whose index is -1 ends the table.
struct _KEYTABLE_PPD {
  SInt32 index;     // the row's position; -1 marks the terminator
  Str255 keyword;   // PPD main keyword without asterisk, length-prefixed, zero-padded
  SInt32 ctrlKind;  // kVQCtrlKindPopup, kVQCtrlKindCheckBox or kVQCtrlKindNone
  SInt32 ctrlID;    // number part of the main control's id in the pane's window
  SInt32 labelID;   // number part of the label's id (== ctrlID for check boxes)
  UInt32 lineEnd;   // 1: the next control goes below this one; otherwise on the same line
};

// Control kinds of key-table rows. Code tests only for the pop-up: any other kind is treated
// like a check box, which is its own label.
enum : SInt32 { kVQCtrlKindNone = 0, kVQCtrlKindPopup = 3, kVQCtrlKindCheckBox = 4 };

// Row counts of the shipped tables (before their terminators).
enum : SInt32 {
  kVQCommonTableRows = 5,
  kVQSetupTableRows = 18,
  kVQFinishTableRows = 37,
  kVQImageTableRows = 26,
  kVQSecurityTableRows = 5
};

// The five tables, identical in every plug-in.
extern const _KEYTABLE_PPD _CommonPPDKeyTable[kVQCommonTableRows + 1];
extern const _KEYTABLE_PPD _SetupPPDKeyTable[kVQSetupTableRows + 1];
extern const _KEYTABLE_PPD _FinishPPDKeyTable[kVQFinishTableRows + 1];
extern const _KEYTABLE_PPD _ImagePPDKeyTable[kVQImageTableRows + 1];
extern const _KEYTABLE_PPD _SecurityPPDKeyTable[kVQSecurityTableRows + 1];

// The key table that a pane shows: one table per pane, so that listing the panes in their order
// (kVQPaneBundles) lists the four pane tables in that order.
constexpr const _KEYTABLE_PPD* VQPaneKeyTable(VQPane pane) {
  switch (pane) {
    case kVQPaneSetup:
      return _SetupPPDKeyTable;
    case kVQPaneFinishing:
      return _FinishPPDKeyTable;
    case kVQPaneImageLayout:
      return _ImagePPDKeyTable;
    case kVQPaneSecurity:
      return _SecurityPPDKeyTable;
    case kVQPaneCount:
      break;
  }
  return nullptr;
}

// The tables of the panes other than `own`, in the panes' order: what a pane tracks of the
// others for the checks across panes.
using VQOtherKeyTables = std::array<const _KEYTABLE_PPD*, kVQPaneCount - 1>;
constexpr VQOtherKeyTables VQOtherPaneKeyTables(VQPane own) {
  VQOtherKeyTables others{};
  std::size_t next = 0;
  for (int pane = 0; pane < kVQPaneCount; ++pane) {
    if (pane != own) others[next++] = VQPaneKeyTable(static_cast<VQPane>(pane));
  }
  return others;
}

// The Common table in every plug-in: PageSize, Collate, Duplex, InputSlot, ManualFeed, whose
// rows start the other control table in this order.
extern const _KEYTABLE_PPD* const kCommonPPDKeyTable;

// Rows of the other control table that the printing system's own settings fill.
enum : SInt32 {
  kVQOtherRowPageSize = 0,
  kVQOtherRowCollate = 1,
  kVQOtherRowDuplex = 2,
  kVQOtherRowInputSlot = 3,
  kVQOtherRowManualFeed = 4
};

// A supported printer model; a record whose value is -1 ends the list.
struct VQPPDModel {
  const char* modelName;
  SInt32 value;
};
extern const VQPPDModel _MyPPDModels[2];

// The supported printer's manufacturer, as the PPD's "Manufacturer" must give it.
inline constexpr char kVQSupportedManufacturer[] = "ORVANE";

// The number of rows before the terminator.
SInt32 Common_GetPPDKeyTableSize(const _KEYTABLE_PPD* keyTable);
