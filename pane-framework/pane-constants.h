// The constants that tell one pane plug-in from its siblings. The framework's code is the same
// in every plug-in; each plug-in defines every constant below exactly once in its own sources,
// the driver's four from their pane's row of kVQPaneBundles and VQPaneKeyTable.
#pragma once

#include "pane-framework/key-table.h"
#include "platform/cf/cf-base.h"

// Bundle identifier, also the pane kind ("orvane.print.pde.T4410.Finishing").
extern const char* const kPaneBundleIdentifier;
// Name of the window description in the bundle's resources ("FinishingPDE").
extern const char* const kPaneNibName;
// Largest size the pane asks of the dialog, in pixels.
extern const UInt32 kPaneMaxWidth;
extern const UInt32 kPaneMaxHeight;
// Signature of every control id the pane looks up ('vqfn').
extern const OSType kPaneSignature;
// The pane's own key table (shown) and the others (tracked), in the panes' order with the pane's
// own left out (VQOtherPaneKeyTables).
extern const _KEYTABLE_PPD* const kCurrentPPDKeyTable;
extern const VQOtherKeyTables kOtherPPDKeyTables;
