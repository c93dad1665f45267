// The constants that tell one pane plug-in from its siblings. The framework's code is the same
// in every plug-in; each plug-in defines every constant below exactly once in its own sources.
#pragma once

#include "pane-framework/key-table.h"
#include "platform/cf/cf-base.h"

// Bundle identifier, also the pane kind ("orvane.print.pde.T4410.Finishing").
extern const char kPaneBundleIdentifier[];
// Name of the window description in the bundle's resources ("FinishingPDE").
extern const char kPaneNibName[];
// Largest size the pane asks of the dialog, in pixels.
extern const UInt32 kPaneMaxWidth;
extern const UInt32 kPaneMaxHeight;
// Signature of every control id the pane looks up ('vqfn').
extern const OSType kPaneSignature;
// The pane's own key table (shown) and the three others (tracked), in the order Setup,
// Finishing, Image Layout, Security with the pane's own left out.
extern const _KEYTABLE_PPD* const kCurrentPPDKeyTable;
extern const _KEYTABLE_PPD* const kOtherPPDKeyTables[3];
