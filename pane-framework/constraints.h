// UI constraints: the private copy of the PPD's constraint list, and disabling the choices of
// the pane's own controls that the current settings of any pane or of the dialog forbid.
#pragma once

#include "pane-framework/context.h"
#include "platform/cf/cf-base.h"
#include "platform/ppd/compiled-ppd.h"
#include "platform/printing/print-ticket.h"

// Copies the PPD's constraint list into new storage (out: list). 0; -9530 when the PPD has no
// list; -108 without storage. Free the copy with VQFreeConstraintList.
OSStatus Common_GetUIConstraintsFromPPD(PPDContextViel ppd, UIConstraintList** outList);
void VQFreeConstraintList(UIConstraintList* list);

// Disables the row's choices whose fixed-constraint flag is set.
void _MyApplyFixedConstraints(_PDECTRLTBL* row);

// Applies every entry of list by which source's current choice forbids choices of target.
// 1 when the list was scanned, 0 when the pair was skipped (a row absent, or the same row).
SInt32 Common_SetControlConstraint(_MyContextBlock* context, const UIConstraintList* list,
                                   _PDECTRLTBL* target, const _PDECTRLTBL* source);

// Applies one constraint entry of source's current choice to target's choices (the step
// Common_SetControlConstraint takes for each entry of its list).
void _MyApplyConstraintEntry(const UIConstraintEntry& entry, _PDECTRLTBL* target,
                             const _PDECTRLTBL* source);

// Re-enables and re-evaluates the first ctrlCount rows of rows, except changedRow, against the
// other table and then against changedRow. ppd is not used.
void Common_ResetControlConstraint(_MyContextBlock* context, const UIConstraintList* list,
                                   PPDContextViel ppd, const _PDECTRLTBL* changedRow,
                                   _PDECTRLTBL* rows);

// The option index of the row's choice whose option keyword is keyword (length-prefixed
// ASCII), or 0.
UInt16 _MyGetOIndexFromTable(const _PDECTRLTBL* row, ConstStr255Param keyword);

// Reads the current choices of keyTable's options from the ticket's PPD dictionary into
// rows[start...]; an option the ticket lacks takes its default (or, when that is fixed-
// constrained, the last fixed-constrained choice). 0, or the dictionary's failure.
OSStatus _MyGetOtherPDEDialogSetting(PMTicketRef ticket, _PDECTRLTBL* rows,
                                     const _KEYTABLE_PPD* keyTable, SInt32 start);

// Reads the dialog's standard settings (collation, duplex, paper source) and the other panes'
// choices from the print-settings ticket of the last Sync into the other table.
void _MyReadCrossPaneSettings(_MyContextBlock* context);
