// The constants of the SetupPDE plug-in: its identity, window description, size, control
// signature and the key table it shows.
#include "pane-framework/pane-constants.h"
#include "platform/toolkit/toolkit-types.h"

namespace {
constexpr VQPane kPane = kVQPaneSetup;
}  // namespace

const char* const kPaneBundleIdentifier = kVQPaneBundles[kPane].identifier;
const char* const kPaneNibName = kVQPaneBundles[kPane].bundleName;
const UInt32 kPaneMaxWidth = 500;
const UInt32 kPaneMaxHeight = 430;
const OSType kPaneSignature = VQFourCharCode("vqst");
const _KEYTABLE_PPD* const kCurrentPPDKeyTable = VQPaneKeyTable(kPane);
const VQOtherKeyTables kOtherPPDKeyTables = VQOtherPaneKeyTables(kPane);
