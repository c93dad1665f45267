// Creating and ending a pane context, fetching the session's tickets and allocating the two
// control tables.
#include "pane-framework/context.h"

#include <cstdlib>
#include <new>

#include "pane-framework/constraints.h"
#include "pane-framework/pane-constants.h"
#include "pane-framework/pane-hooks.h"
#include "pane-framework/statuses.h"
#include "platform/cf/cf-number.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/scoped-cf.h"

namespace {

// Releases the choice lists of count rows, then the rows themselves.
void FreeRows(_PDECTRLTBL* rows, SInt32 count) {
  // Relies on calloc's zero fill: a row whose choice list was never made holds null and is
  // skipped.
  for (SInt32 i = 0; i < count; ++i) {
    if (rows[i].uiList != nullptr) CFRelease(rows[i].uiList);
  }
  std::free(rows);
}

}  // namespace

// The session stores a ticket as a CFNumber holding its handle, so an item of another type counts
// as no ticket. On failure *ticket is left untouched; a null ticket just tests for presence.
OSStatus Common_GetTicketFromSession(PMPrintSession session, CFStringRef key, PMTicketRef* ticket) {
  CFTypeRef item = nullptr;
  if (PMSessionGetDataFromSession(session, key, &item) != noErr || item == nullptr ||
      CFGetTypeID(item) != CFNumberGetTypeID()) {
    return kVQNoTicketErr;
  }
  SInt32 handle = 0;
  CFNumberGetValue(static_cast<CFNumberRef>(item), kCFNumberSInt32Type, &handle);
  if (ticket != nullptr) *ticket = handle;
  return noErr;
}

OSStatus Common_CreateMyContext(_MyContextBlock** context) {
  // calloc: every field starts zero, and the record is freed with free() at termination.
  auto* block = static_cast<_MyContextBlock*>(std::calloc(1, sizeof(_MyContextBlock)));
  if (block == nullptr) {
    if (context != nullptr) *context = nullptr;
    return kVQNoContextErr;
  }
  vq::ScopedCF<CFStringRef> identifier(
      CFStringCreateWithCString(kCFAllocatorDefault, kPaneBundleIdentifier, kCFStringEncodingUTF8));
  // A bundle that is not found leaves null here and does not fail the creation. The reference is
  // borrowed, so termination does not release it.
  block->bundle = identifier ? CFBundleGetBundleWithIdentifier(identifier.get()) : nullptr;
  // A null record is accepted too; termination then skips the pane's release hook.
  block->custom = MyCreateCustomContext();
  if (context != nullptr) *context = block;
  return noErr;
}

void Common_TerminateMyContext(_MyContextBlock* context) {
  if (context == nullptr) return;
  if (context->title != nullptr) {
    CFRelease(context->title);
    context->title = nullptr;
  }
  if (context->ctrlTable != nullptr) {
    // The count must still be the one the table was allocated with, because FreeRows reads that
    // many rows to release their lists.
    FreeRows(context->ctrlTable, context->ctrlCount);
    context->ctrlTable = nullptr;
  }
  if (context->otherCtrlTable != nullptr) {
    FreeRows(context->otherCtrlTable, context->otherCtrlCount);
    context->otherCtrlTable = nullptr;
  }
  if (context->constraints != nullptr) {
    VQFreeConstraintList(context->constraints);
    context->constraints = nullptr;
  }
  if (context->custom != nullptr) MyReleaseCustomContext(context->custom);
  std::free(context);
}

// Meant for a context without tables: both pointers are overwritten without freeing what they
// held. Only zeroed rows are made here; the choice lists are filled in later.
OSStatus Common_CreatePDECtrlTable(_MyContextBlock* context, PPDContextViel /*ppd*/,
                                   PMPrintSession /*session*/) {
  if (context == nullptr) return kVQNoContextErr;
  context->ctrlCount = Common_GetPPDKeyTableSize(kCurrentPPDKeyTable);
  // The spare row keeps the request above zero bytes even for an empty key table, so a null result
  // can only mean lack of storage. It is not included in ctrlCount.
  context->ctrlTable = static_cast<_PDECTRLTBL*>(
      std::calloc(static_cast<std::size_t>(context->ctrlCount) + 1, sizeof(_PDECTRLTBL)));
  if (context->ctrlTable == nullptr) {
    context->ctrlCount = 0;
    return kVQOutOfMemoryErr;
  }

  // One table holds the common rows and those of all the other panes: with 4 common rows and
  // tables of 10, 6 and 3, others is 23.
  SInt32 others = Common_GetPPDKeyTableSize(kCommonPPDKeyTable);
  for (const _KEYTABLE_PPD* table : kOtherPPDKeyTables) others += Common_GetPPDKeyTableSize(table);
  context->otherCtrlCount = others;
  context->otherCtrlTable = static_cast<_PDECTRLTBL*>(
      std::calloc(static_cast<std::size_t>(others) + 1, sizeof(_PDECTRLTBL)));
  if (context->otherCtrlTable == nullptr) {
    // A plain free is enough, since no row owns a choice list yet. Clearing the pointer and both
    // counts leaves the context fit for Common_TerminateMyContext.
    std::free(context->ctrlTable);
    context->ctrlTable = nullptr;
    context->ctrlCount = 0;
    context->otherCtrlCount = 0;
    return kVQOutOfMemoryErr;
  }
  return noErr;
}
