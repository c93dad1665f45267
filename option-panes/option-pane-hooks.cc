// The twelve hooks of the Finishing, Setup and Image Layout panes: each hands its call to the
// framework, which does everything these panes need from their key table, nib and PPD.
#include <cstdlib>

#include "pane-framework/framework.h"

// The option panes keep no state of their own: their record is one word, set to 0.
struct _MyCustomContextBlock {
  UInt32 unused;
};

_MyCustomContextBlock* MyCreateCustomContext() {
  auto* custom = static_cast<_MyCustomContextBlock*>(std::malloc(sizeof(_MyCustomContextBlock)));
  if (custom) custom->unused = 0;
  return custom;
}

void MyReleaseCustomContext(_MyCustomContextBlock* custom) {
  std::free(custom);
}

OSStatus MyEmbedControls(_MyContextBlock* context, ControlRef userPane, WindowRef nibWindow,
                         const _KEYTABLE_PPD* /*keyTable*/, PPDContextViel ppd) {
  return Common_EmbedControls(context, userPane, nibWindow, kCurrentPPDKeyTable, ppd);
}

OSStatus MySetDefaultValues(_MyContextBlock* context, PMPrintSession session) {
  return Common_SetDefaultValues(context, session);
}

// Loads the stored choices, then brings the controls in line with the other panes' settings.
OSStatus MySyncPaneFromTicket(_MyContextBlock* context, CFMutableDictionaryRef ppdDict) {
  const OSStatus status = Common_LoadTicketSettings(context, ppdDict, kCurrentPPDKeyTable);
  if (status == 0) Common_UpdateControls(context, VQUpdateRefresh);
  return status;
}

// Refreshes first, so that no forbidden choice reaches the ticket, then writes the choices.
OSStatus MySyncTicketFromPane(_MyContextBlock* context, CFMutableDictionaryRef ppdDict) {
  Common_UpdateControls(context, VQUpdateRefresh);
  return Common_SaveUISettings(context, ppdDict);
}

OSStatus MyCreateSummaryText(_MyContextBlock* context, CFMutableArrayRef titles,
                             CFMutableArrayRef values) {
  return Common_CreateSummaryText(context, titles, values, kCurrentPPDKeyTable);
}

OSStatus MyOpen(_MyContextBlock* context) {
  return Common_UpdateControls(context, VQUpdateRefresh);
}

OSStatus MyClose(_MyContextBlock* /*context*/) {
  return 0;
}

OSStatus MyTerminate(_MyContextBlock* context, OSStatus /*status*/) {
  Common_TerminateMyContext(context);
  return 0;
}

OSStatus MyUpdateControls(_MyContextBlock* context, VQUpdateFlag flag) {
  return Common_UpdateControls(context, flag);
}

// These panes never stop printing.
OSStatus MyPrint(_MyContextBlock* /*context*/) {
  return 0;
}
