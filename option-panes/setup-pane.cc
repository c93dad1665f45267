// The constants of the SetupPDE plug-in: its identity, window description, size, control
// signature and the key table it shows.
#include "pane-framework/pane-constants.h"
#include "platform/toolkit/toolkit-types.h"

const char kPaneBundleIdentifier[] = "orvane.print.pde.T4410.Setup";
const char kPaneNibName[] = "SetupPDE";
const UInt32 kPaneMaxWidth = 500;
const UInt32 kPaneMaxHeight = 430;
const OSType kPaneSignature = VQFourCharCode("vqst");
const _KEYTABLE_PPD* const kCurrentPPDKeyTable = _SetupPPDKeyTable;
const _KEYTABLE_PPD* const kOtherPPDKeyTables[3] = {_FinishPPDKeyTable, _ImagePPDKeyTable,
                                                    _SecurityPPDKeyTable};
