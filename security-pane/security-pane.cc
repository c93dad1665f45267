// The constants of the SecurityPDE plug-in: its identity, window description, size, control
// signature and the key table it shows.
#include "pane-framework/pane-constants.h"
#include "platform/toolkit/toolkit-types.h"

namespace {
constexpr VQPane kPane = kVQPaneSecurity;
}  // namespace

const char* const kPaneBundleIdentifier = kVQPaneBundles[kPane].identifier;
const char* const kPaneNibName = kVQPaneBundles[kPane].bundleName;
const UInt32 kPaneMaxWidth = 560;
const UInt32 kPaneMaxHeight = 420;
const OSType kPaneSignature = VQFourCharCode("vqsc");
const _KEYTABLE_PPD* const kCurrentPPDKeyTable = VQPaneKeyTable(kPane);
const VQOtherKeyTables kOtherPPDKeyTables = VQOtherPaneKeyTables(kPane);
