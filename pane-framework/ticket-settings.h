// Pane controls and the print-settings ticket: PPD defaults at Initialize, loading the choices
// from the ticket's PPD dictionary and saving them back.
#pragma once

#include "pane-framework/context.h"
#include "platform/cf/cf-base.h"
#include "platform/printing/print-session.h"

// Sets every own-table control to its PPD default, records the paper and reloads the fixed
// constraints. Returns 0, or the failure to fetch the printer-info ticket or open the PPD (then
// nothing changed); callers may ignore it.
OSStatus Common_SetDefaultValues(_MyContextBlock* context, PMPrintSession session);

// Sets the own-table rows from the ticket's PPD dictionary; a key the dictionary lacks, or a
// value naming none of the row's choices, shows the PPD default. Always 0.
OSStatus Common_LoadTicketSettings(_MyContextBlock* context, CFDictionaryRef ppdDict,
                                   const _KEYTABLE_PPD* keyTable);

// Writes each own-table row's chosen option keyword under its main keyword. Always 0.
OSStatus Common_SaveUISettings(_MyContextBlock* context, CFMutableDictionaryRef ppdDict);

// The list position a control value stands for (value - 1 for a pop-up, value for a check box).
SInt32 VQListPositionOfValue(const _PDECTRLTBL* row, SInt16 value);
// The control value that shows list position k.
SInt16 VQValueOfListPosition(const _PDECTRLTBL* row, SInt32 k);
