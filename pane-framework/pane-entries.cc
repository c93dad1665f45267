// The pane entry points the print dialog calls: Prologue, Initialize, Sync, GetSummaryText,
// Open, Close and Terminate, each turned into framework steps and pane hooks.
#include "pane-framework/constraints.h"
#include "pane-framework/context.h"
#include "pane-framework/events.h"
#include "pane-framework/model-check.h"
#include "pane-framework/pane-constants.h"
#include "pane-framework/pane-hooks.h"
#include "pane-framework/session-ppd.h"
#include "pane-framework/shell-internal.h"
#include "pane-framework/statuses.h"
#include "platform/cf/cf-array.h"
#include "platform/cf/cf-bundle.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/scoped-cf.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/event.h"
#include "platform/toolkit/nib.h"
#include "platform/toolkit/toolkit-owners.h"

namespace vq::pane {

namespace {

// Builds the control tables, the constraint copy and the own rows' choice lists.
OSStatus BuildTables(_MyContextBlock* context, PPDContextViel ppd, PMPrintSession session) {
  OSStatus status = Common_CreatePDECtrlTable(context, ppd, session);
  if (status != noErr) return status;
  // A constraint list the context already holds is kept, so its pointer is not overwritten. The
  // status of the read is not looked at: with a null list _MyUpdatePaperSettings still records the
  // paper and just marks no choices.
  if (context->constraints == nullptr) {
    Common_GetUIConstraintsFromPPD(ppd, &context->constraints);  // none: no constraint pass
  }
  // The other table: the Common rows, then the other panes' tables back to back.
  SInt32 start = 0;
  // Start 0 puts the Common rows first, which _MyUpdatePaperSettings relies on when it takes the
  // PageSize row as otherCtrlTable[kVQOtherRowPageSize].
  Common_InitPDECtrlTable(context, ppd, session, kCommonPPDKeyTable, start);
  start = kVQCommonTableRows;
  // A table starts where the one before it ended. With tables of 4 and 6 rows, the first begins at
  // kVQCommonTableRows and the second at kVQCommonTableRows + 4, so the order of
  // kOtherPPDKeyTables fixes the row numbers.
  for (const _KEYTABLE_PPD* table : kOtherPPDKeyTables) {
    Common_InitPDECtrlTable(context, ppd, session, table, start);
    start += Common_GetPPDKeyTableSize(table);
  }
  return _MyInitOwnCtrlTable(context, ppd);
}

// Opens the pane's nib window and lets the pane take its controls out of it; the window and
// the nib reference are disposed of whatever happened.
OSStatus EmbedFromNib(_MyContextBlock* context, ControlRef userPane, PPDContextViel ppd) {
  ScopedCF<CFStringRef> nibName(
      CFStringCreateWithCString(kCFAllocatorDefault, kPaneNibName, kCFStringEncodingUTF8));
  IBNibRef nibRef = nullptr;
  OSStatus status = CreateNibReferenceWithCFBundle(context->bundle, nibName.get(), &nibRef);
  // The owner takes the reference before the status is tested, so an early return disposes of it
  // too. It is declared before the window's owner, so the window goes first and the nib reference
  // last.
  const vq::toolkit::UniqueNib nib(nibRef);
  if (status != noErr) return status;
  WindowRef windowRef = nullptr;
  status = CreateWindowFromNib(nib.get(), CFSTR("Window"), &windowRef);
  const vq::toolkit::UniqueWindow window(windowRef);
  if (status != noErr) return status;
  // The window is disposed of as this returns, so the hook has to have moved the controls into
  // userPane by then.
  return MyEmbedControls(context, userPane, window.get(), kCurrentPPDKeyTable, ppd);
}

}  // namespace

OSStatus Prologue(PMPDEContext* context, OSType* creator, CFStringRef* kind, CFStringRef* title,
                  UInt32* maxWidth, UInt32* maxHeight) {
  _MyContextBlock* block = nullptr;
  if (Common_CreateMyContext(&block) != noErr) return kVQNoContextErr;
  if (context != nullptr) *context = block;
  if (block->bundle != nullptr) {
    // PDETitle is both the key and the fallback value, so a bundle without that entry yields the
    // text PDETitle itself.
    block->title =
        CFBundleCopyLocalizedString(block->bundle, CFSTR("PDETitle"), CFSTR("PDETitle"), nullptr);
  }
  // The context keeps the title; without one the caller's title is left as it was.
  if (block->title != nullptr && title != nullptr) *title = block->title;
  if (maxWidth != nullptr) *maxWidth = kPaneMaxWidth;
  if (maxHeight != nullptr) *maxHeight = kPaneMaxHeight;
  if (kind != nullptr) *kind = CFStringMakeConstantString(kPaneBundleIdentifier);
  if (creator != nullptr) *creator = kVQPDECreator;
  return noErr;
}

// The steps up to the defaults run only while status is noErr, so the first failure skips the rest
// and still reaches the one place that closes the PPD. The model is checked before tables are
// built from the PPD, and the tables are built before the hook embeds the controls.
OSStatus Initialize(PMPDEContext context, PMPDEFlags* /*flags*/, PMPDERef /*ref*/,
                    ControlRef userPane, PMPrintSession session) {
  if (context == nullptr || session == nullptr) return kVQNoContextErr;
  context->session = session;

  vq::ppd::UniqueCompiledPPD ppd;
  OSStatus status = OpenSessionPPD(session, &ppd);
  if (status == noErr) status = Common_CheckPrinterModel(context, ppd.get());
  if (status == noErr) status = BuildTables(context, ppd.get(), session);
  if (status == noErr) {
    context->window = GetControlOwner(userPane);
    context->userPane = userPane;
    context->defaultButton = nullptr;
    GetWindowDefaultButton(context->window, &context->defaultButton);
    status = EmbedFromNib(context, userPane, ppd.get());
  }
  if (status == noErr) {
    if (context->defaultButton != nullptr) {
      InstallEventHandler(GetControlEventTarget(context->defaultButton),
                          NewEventHandlerUPP(Common_PrintButtonEventHandler), 1, printBtnSpec,
                          context, nullptr);
    }
    MySetDefaultValues(context, session);
  }
  // The PPD is closed on success and failure alike, before the first Sync, so the sync hooks work
  // from the ticket's dictionary and cannot count on this PPD being open.
  ppd.Close();
  if (status != noErr) return status;
  return Sync(context, session, kVQSyncTicketToPane);
}

OSStatus Sync(PMPDEContext context, PMPrintSession session, Boolean direction) {
  if (context == nullptr || session == nullptr) return kVQNoContextErr;
  PMTicketRef settings = 0;
  OSStatus status = Common_GetTicketFromSession(session, kVQPrintSettingsTicketKey, &settings);
  if (status != noErr) return status;
  context->printSettings = settings;
  CFMutableDictionaryRef ppdDict = nullptr;
  status = PMTicketGetPPDDict(settings, 0, 0, &ppdDict);
  if (status != noErr) return status;
  if (direction == kVQSyncPaneToTicket) return MySyncTicketFromPane(context, ppdDict);
  if (direction == kVQSyncTicketToPane) return MySyncPaneFromTicket(context, ppdDict);
  // A direction equal to neither constant calls no hook and counts as success.
  return noErr;
}

OSStatus GetSummaryText(PMPDEContext context, CFArrayRef* titles, CFArrayRef* values) {
  if (context == nullptr) return kVQNoContextErr;
  if (titles == nullptr || values == nullptr) return kVQMissingArgumentErr;
  CFMutableArrayRef titleArray =
      CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  if (titleArray == nullptr) return kVQOutOfMemoryErr;
  CFMutableArrayRef valueArray =
      CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  // Both arrays exist before either out pointer is written, so a failed allocation leaves the
  // caller's two variables untouched.
  if (valueArray == nullptr) {
    CFRelease(titleArray);
    return kVQOutOfMemoryErr;
  }
  *titles = titleArray;
  *values = valueArray;
  // A failing hook still leaves the caller owning both arrays, perhaps partly filled.
  return MyCreateSummaryText(context, titleArray, valueArray);
}

OSStatus Open(PMPDEContext context) {
  return context == nullptr ? kVQNoContextErr : MyOpen(context);
}

OSStatus Close(PMPDEContext context) {
  return context == nullptr ? kVQNoContextErr : MyClose(context);
}

// The hook frees the context, so the host must not pass this pointer to another entry afterwards.
OSStatus Terminate(PMPDEContext context, OSStatus status) {
  return context == nullptr ? kVQNoContextErr : MyTerminate(context, status);
}

}  // namespace vq::pane
