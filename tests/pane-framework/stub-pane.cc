// The stand-in pane: Setup's key tables under a test bundle identifier, and hooks that call
// the framework as the option panes do, counting every call.
#include "tests/pane-framework/stub-pane.h"

#include <cstdlib>

// Supplies the constants and hooks that the pane framework expects from a concrete pane. Nearly
// every hook first bumps its counter in one shared record and then passes the work to the matching
// Common_ function, so tests see real framework behaviour along with the number of calls. The
// print hook instead answers with a status that the test has set.
const char* const kPaneBundleIdentifier = "orvane.test.pde.Stub";
const char* const kPaneNibName = "StubPDE";
const UInt32 kPaneMaxWidth = 500;
const UInt32 kPaneMaxHeight = 430;
const OSType kPaneSignature = 0x76717374;  // 'vqst'
const _KEYTABLE_PPD* const kCurrentPPDKeyTable = VQPaneKeyTable(kVQPaneSetup);
const VQOtherKeyTables kOtherPPDKeyTables = VQOtherPaneKeyTables(kVQPaneSetup);

struct _MyCustomContextBlock {
  SInt32 word;
};

namespace vq::pane_test {

StubPaneCalls& StubCalls() {
  // One record for the whole process, so counts carry over until a test resets them.
  static StubPaneCalls calls;
  return calls;
}

}  // namespace vq::pane_test

using vq::pane_test::StubCalls;

_MyCustomContextBlock* MyCreateCustomContext() {
  ++StubCalls().createCustom;
  // Zeroed memory that MyReleaseCustomContext gives back with free, so the two must keep using the
  // same allocator.
  return static_cast<_MyCustomContextBlock*>(std::calloc(1, sizeof(_MyCustomContextBlock)));
}

void MyReleaseCustomContext(_MyCustomContextBlock* custom) {
  ++StubCalls().releaseCustom;
  std::free(custom);
}

OSStatus MyEmbedControls(_MyContextBlock* context, ControlRef userPane, WindowRef nibWindow,
                         const _KEYTABLE_PPD* /*keyTable*/, PPDContextViel ppd) {
  ++StubCalls().embedControls;
  // Uses the pane's own key table and ignores the one passed in.
  return Common_EmbedControls(context, userPane, nibWindow, kCurrentPPDKeyTable, ppd);
}

OSStatus MySetDefaultValues(_MyContextBlock* context, PMPrintSession session) {
  ++StubCalls().setDefaults;
  return Common_SetDefaultValues(context, session);
}

OSStatus MySyncPaneFromTicket(_MyContextBlock* context, CFMutableDictionaryRef ppdDict) {
  ++StubCalls().syncPaneFromTicket;
  // The settings are loaded before the controls are refreshed, and a failed load leaves the
  // controls alone. The refresh bypasses MyUpdateControls, so updateControls counts just the
  // framework's calls to that hook.
  OSStatus status = Common_LoadTicketSettings(context, ppdDict, kCurrentPPDKeyTable);
  if (status == noErr) Common_UpdateControls(context, VQUpdateRefresh);
  return status;
}

OSStatus MySyncTicketFromPane(_MyContextBlock* context, CFMutableDictionaryRef ppdDict) {
  ++StubCalls().syncTicketFromPane;
  // Refreshes the controls before saving, so the settings are written from an up-to-date pane.
  Common_UpdateControls(context, VQUpdateRefresh);
  return Common_SaveUISettings(context, ppdDict);
}

OSStatus MyCreateSummaryText(_MyContextBlock* context, CFMutableArrayRef titles,
                             CFMutableArrayRef values) {
  ++StubCalls().summary;
  return Common_CreateSummaryText(context, titles, values, kCurrentPPDKeyTable);
}

OSStatus MyOpen(_MyContextBlock* context) {
  ++StubCalls().open;
  return Common_UpdateControls(context, VQUpdateRefresh);
}

OSStatus MyClose(_MyContextBlock* /*context*/) {
  ++StubCalls().close;
  return noErr;
}

OSStatus MyTerminate(_MyContextBlock* context, OSStatus /*status*/) {
  ++StubCalls().terminate;
  Common_TerminateMyContext(context);
  return noErr;
}

OSStatus MyUpdateControls(_MyContextBlock* context, VQUpdateFlag flag) {
  ++StubCalls().updateControls;
  StubCalls().lastUpdateFlag = flag;
  return Common_UpdateControls(context, flag);
}

OSStatus MyPrint(_MyContextBlock* /*context*/) {
  ++StubCalls().print;
  return StubCalls().printResult;
}
