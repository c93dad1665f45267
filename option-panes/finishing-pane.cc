// The constants of the FinishingPDE plug-in: its identity, window description, size, control
// signature and the key table it shows.
#include "pane-framework/pane-constants.h"
#include "platform/toolkit/toolkit-types.h"

const char kPaneBundleIdentifier[] = "orvane.print.pde.T4410.Finishing";
const char kPaneNibName[] = "FinishingPDE";
const UInt32 kPaneMaxWidth = 560;
const UInt32 kPaneMaxHeight = 590;
const OSType kPaneSignature = VQFourCharCode("vqfn");
const _KEYTABLE_PPD* const kCurrentPPDKeyTable = _FinishPPDKeyTable;
const _KEYTABLE_PPD* const kOtherPPDKeyTables[3] = {_SetupPPDKeyTable, _ImagePPDKeyTable,
                                                    _SecurityPPDKeyTable};
