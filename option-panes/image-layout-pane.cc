// The constants of the ImageLayoutPDE plug-in: its identity, window description, size, control
// signature and the key table it shows.
#include "pane-framework/pane-constants.h"
#include "platform/toolkit/toolkit-types.h"

namespace {
constexpr VQPane kPane = kVQPaneImageLayout;
}  // namespace

const char* const kPaneBundleIdentifier = kVQPaneBundles[kPane].identifier;
const char* const kPaneNibName = kVQPaneBundles[kPane].bundleName;
const UInt32 kPaneMaxWidth = 560;
const UInt32 kPaneMaxHeight = 515;
const OSType kPaneSignature = VQFourCharCode("vqim");
const _KEYTABLE_PPD* const kCurrentPPDKeyTable = VQPaneKeyTable(kPane);
const VQOtherKeyTables kOtherPPDKeyTables = VQOtherPaneKeyTables(kPane);
