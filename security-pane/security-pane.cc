// The constants of the SecurityPDE plug-in: its identity, window description, size, control
// signature and the key table it shows.
#include "pane-framework/pane-constants.h"
#include "platform/toolkit/toolkit-types.h"

const char kPaneBundleIdentifier[] = "orvane.print.pde.T4410.Security";
const char kPaneNibName[] = "SecurityPDE";
const UInt32 kPaneMaxWidth = 560;
const UInt32 kPaneMaxHeight = 420;
const OSType kPaneSignature = VQFourCharCode("vqsc");
const _KEYTABLE_PPD* const kCurrentPPDKeyTable = _SecurityPPDKeyTable;
const _KEYTABLE_PPD* const kOtherPPDKeyTables[3] = {_SetupPPDKeyTable, _FinishPPDKeyTable,
                                                    _ImagePPDKeyTable};
