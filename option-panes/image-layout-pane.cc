// The constants of the ImageLayoutPDE plug-in: its identity, window description, size, control
// signature and the key table it shows.
#include "pane-framework/pane-constants.h"
#include "platform/toolkit/toolkit-types.h"

const char kPaneBundleIdentifier[] = "orvane.print.pde.T4410.ImageLayout";
const char kPaneNibName[] = "ImageLayoutPDE";
const UInt32 kPaneMaxWidth = 560;
const UInt32 kPaneMaxHeight = 515;
const OSType kPaneSignature = VQFourCharCode("vqim");
const _KEYTABLE_PPD* const kCurrentPPDKeyTable = _ImagePPDKeyTable;
const _KEYTABLE_PPD* const kOtherPPDKeyTables[3] = {_SetupPPDKeyTable, _FinishPPDKeyTable,
                                                    _SecurityPPDKeyTable};
