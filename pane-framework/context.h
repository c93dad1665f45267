// The pane context (_MyContextBlock) that each pane instance owns, the control-table row
// (_PDECTRLTBL) of its two control tables, and the operations that create, fill and end them.
#pragma once

#include "pane-framework/key-table.h"
#include "platform/cf/cf-array.h"
#include "platform/cf/cf-base.h"
#include "platform/cf/cf-bundle.h"
#include "platform/ppd/compiled-ppd.h"
#include "platform/printing/print-keys.h"
#include "platform/printing/print-session.h"
#include "platform/printing/print-ticket.h"
#include "platform/toolkit/toolkit-types.h"

// The most choices one control row holds; choices past this many are left out of the list.
inline constexpr int kVQMaxChoices = 256;

// One row of a control table. Rows start zero-filled: no controls, no list, all indexes 0.
struct _PDECTRLTBL {
  SInt16 mainIndex;          // PPD main index of the row's keyword; 0 = absent, row skipped
  UInt16 curOptionIndex;     // option index of the current choice
  UInt16 defOptionIndex;     // option index of the PPD default choice
  SInt16 defCtrlValue;       // control value that shows the default choice
  ControlRef control;        // pop-up or check box (own table only)
  ControlRef labelControl;   // its label; == control for check boxes
  MenuRef popupMenu;         // the pop-up's menu; null for check boxes and other-table rows
  CFMutableArrayRef uiList;  // owned: one keyword-info array per listed choice
  SInt16 optionCount;        // entries in uiList
  UInt16 optionIndex[kVQMaxChoices];     // option index of the choice at each list position
  UInt8 fixedConstraint[kVQMaxChoices];  // 1: the choice at that list position is unavailable
};

// The pane's own record behind the context; each pane defines it (opaque to the framework).
struct _MyCustomContextBlock;

// The context of one pane instance, from Prologue to Terminate.
struct _MyContextBlock {
  CFBundleRef bundle;         // the plug-in's bundle (borrowed, never released)
  CFStringRef title;          // owned: the localized pane title
  PMPrintSession session;     // the dialog's print session (Initialize)
  PMTicketRef printSettings;  // the print-settings ticket of the last Sync
  _PDECTRLTBL* ctrlTable;     // owned: one row per row of kCurrentPPDKeyTable
  SInt32 ctrlCount;
  _PDECTRLTBL* otherCtrlTable;  // owned: Common rows, then the other panes' tables' rows
  SInt32 otherCtrlCount;
  UIConstraintList* constraints;  // owned: private copy of the PPD's UI constraints, or null
  WindowRef window;               // the dialog window that owns the pane
  ControlRef userPane;            // the pane's user-pane control
  ControlRef defaultButton;       // the window's default (Print) button
  _MyCustomContextBlock* custom;  // owned: the pane's own record (may be null)
};

// The ticket held under key (kVQPrinterInfoTicketKey, kVQPrintSettingsTicketKey or
// kVQPageFormatTicketKey of platform/printing/print-keys.h) in the session (out: ticket); 0, or
// -30891 when there is none.
OSStatus Common_GetTicketFromSession(PMPrintSession session, CFStringRef key, PMTicketRef* ticket);

// Allocates a zeroed context, looks up the bundle and asks the pane for its record.
// 0, or -9530 with *context set to null.
OSStatus Common_CreateMyContext(_MyContextBlock** context);

// Frees everything the context owns (title, both tables with their lists, the constraint copy,
// the pane's record through MyReleaseCustomContext), then the context. Null is ignored.
void Common_TerminateMyContext(_MyContextBlock* context);

// Allocates both control tables, zero-filled; 0 or -108 (nothing left allocated).
OSStatus Common_CreatePDECtrlTable(_MyContextBlock* context, PPDContextViel ppd,
                                   PMPrintSession session);

// Fills the other-table rows of keyTable from firstRow on: main index, choice list, default and
// fixed-constraint flags. 0, or -30891 when the session has no printer-info ticket.
OSStatus Common_InitPDECtrlTable(_MyContextBlock* context, PPDContextViel ppd,
                                 PMPrintSession session, const _KEYTABLE_PPD* keyTable,
                                 SInt32 firstRow);

// Reloads the row's fixed-constraint flags from the PPD's per-choice flags (the printer's
// installed options). Each list position gets the flag of the choice it lists.
void _MyLoadFixedConstraints(PPDContextViel ppd, _PDECTRLTBL* row);

// Lists the choices of every own-table row (main index and choice list only; defaults and
// flags come with the PPD defaults). The status of the last listing performed.
OSStatus _MyInitOwnCtrlTable(_MyContextBlock* context, PPDContextViel ppd);
