// The twelve hooks that every pane defines and the framework calls, and the reasons a pane
// refresh runs.
#pragma once

#include "pane-framework/context.h"
#include "pane-framework/key-table.h"
#include "platform/cf/cf-base.h"
#include "platform/ppd/compiled-ppd.h"
#include "platform/printing/print-session.h"
#include "platform/toolkit/toolkit-types.h"

// Why a refresh runs. Only VQUpdateRefresh is tested for; any other value acts as a user change.
typedef enum : SInt32 { VQUpdateUserChange = 0, VQUpdateRefresh = 1 } VQUpdateFlag;

// A new pane record for the context's custom field; null is accepted.
_MyCustomContextBlock* MyCreateCustomContext();
// Frees the record made by MyCreateCustomContext.
void MyReleaseCustomContext(_MyCustomContextBlock* custom);
// Moves the pane's controls out of the temporary nib window into userPane; nonzero aborts
// Initialize.
OSStatus MyEmbedControls(_MyContextBlock* context, ControlRef userPane, WindowRef nibWindow,
                         const _KEYTABLE_PPD* keyTable, PPDContextViel ppd);
// Last step of a successful Initialize, before the first ticket-to-pane Sync; result ignored.
OSStatus MySetDefaultValues(_MyContextBlock* context, PMPrintSession session);
// Sync towards the pane / towards the ticket; the result becomes Sync's.
OSStatus MySyncPaneFromTicket(_MyContextBlock* context, CFMutableDictionaryRef ppdDict);
OSStatus MySyncTicketFromPane(_MyContextBlock* context, CFMutableDictionaryRef ppdDict);
// Appends title/value pairs to the two arrays (already handed to the host).
OSStatus MyCreateSummaryText(_MyContextBlock* context, CFMutableArrayRef titles,
                             CFMutableArrayRef values);
OSStatus MyOpen(_MyContextBlock* context);
OSStatus MyClose(_MyContextBlock* context);
// Must free the context through Common_TerminateMyContext.
OSStatus MyTerminate(_MyContextBlock* context, OSStatus status);
// Called after a user's change of a pane control (flag VQUpdateUserChange); result ignored.
OSStatus MyUpdateControls(_MyContextBlock* context, VQUpdateFlag flag);
// 0 lets printing go on; nonzero stops the Print click.
OSStatus MyPrint(_MyContextBlock* context);
