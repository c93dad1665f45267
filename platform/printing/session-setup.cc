// Builds a session's tickets from a printer's PPD and installed options, and stores the
// standard settings under the keys the panes read.
#include "platform/printing/session-setup.h"

#include "platform/cf/cf-array.h"
#include "platform/cf/cf-boolean.h"
#include "platform/cf/cf-dictionary.h"
#include "platform/cf/cf-number.h"
#include "platform/cf/scoped-cf.h"

namespace {

// The ticket under key, creating it (owned by the session) when missing.
OSStatus EnsureTicket(PMPrintSession session, CFStringRef key, PMTicketRef* ticket) {
  if (!session) return kPMParamErr;
  *ticket = VQSessionGetTicket(session, key);
  // 0 is never a live handle, so it can only mean that the session owns no ticket under this key.
  if (*ticket != 0) return noErr;
  OSStatus status = VQTicketCreate(ticket);
  if (status != noErr) return status;
  status = VQSessionSetTicket(session, key, *ticket);
  // A failed store leaves the ticket unowned, so it is released here. *ticket still holds the dead
  // number then, and callers must go by the status.
  if (status != noErr) VQTicketRelease(*ticket);
  return status;
}

// Stores an item in the session's ticket under ticketKey.
OSStatus SetTicketItem(PMPrintSession session, CFStringRef ticketKey, CFStringRef key,
                       CFTypeRef value) {
  // The setters below pass on the result of a CF create call unchecked; a creation that failed
  // arrives here as null and is turned into a status before any ticket is made.
  if (!value) return -108;
  PMTicketRef ticket = 0;
  OSStatus status = EnsureTicket(session, ticketKey, &ticket);
  return status != noErr ? status : VQTicketSetItem(ticket, key, value);
}

// Copies every pair of a dictionary into another.
void CopyPair(const void* key, const void* value, void* target) {
  // A key already in the target gets the new value. The target is a ticket's PPD dictionary,
  // created with the CF type callbacks, so it retains both objects.
  CFDictionarySetValue(static_cast<CFMutableDictionaryRef>(target), key, value);
}

}  // namespace

OSStatus VQSessionCreateForPrinter(const char* ppdPath, CFDictionaryRef installedOptions,
                                   PMPrintSession* session) {
  if (!ppdPath || !session) return kPMParamErr;
  *session = nullptr;
  PMPrintSession created = nullptr;
  OSStatus status = VQSessionCreate(&created);
  if (status != noErr) return status;
  PMTicketRef info = 0, settings = 0, format = 0;
  vq::ScopedCF<CFStringRef> path(
      CFStringCreateWithCString(nullptr, ppdPath, kCFStringEncodingUTF8));
  // From here on each step runs only while status is noErr, so the first failure skips the rest
  // and reaches the one cleanup below.
  if (!path) status = kPMParamErr;
  if (status == noErr) status = EnsureTicket(created, kVQPrinterInfoTicketKey, &info);
  if (status == noErr) status = EnsureTicket(created, kVQPrintSettingsTicketKey, &settings);
  // Stays empty at this point; VQSessionSetPaperName puts the paper information into it later.
  if (status == noErr) status = EnsureTicket(created, kVQPageFormatTicketKey, &format);
  if (status == noErr) status = VQTicketSetItem(info, kVQPrinterInfoPPDPathKey, path.get());
  if (status == noErr && installedOptions) {
    CFMutableDictionaryRef installed = nullptr;
    status = PMTicketGetPPDDict(info, 0, 0, &installed);
    // The pairs are copied, so adding or removing entries in the caller's dictionary afterwards
    // does not alter the printer's installed options.
    if (status == noErr) CFDictionaryApplyFunction(installedOptions, CopyPair, installed);
  }
  if (status != noErr) {
    // Releasing the session also releases the tickets it was given so far, so they need no cleanup
    // of their own.
    VQSessionRelease(created);
    return status;
  }
  *session = created;
  return noErr;
}

OSStatus VQSessionSetCollate(PMPrintSession session, Boolean collate) {
  return SetTicketItem(session, kVQPrintSettingsTicketKey, kVQCopyCollateKey,
                       collate ? kCFBooleanTrue : kCFBooleanFalse);
}

OSStatus VQSessionSetDuplex(PMPrintSession session, SInt32 duplexing) {
  vq::ScopedCF<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberSInt32Type, &duplexing));
  return SetTicketItem(session, kVQPrintSettingsTicketKey, kVQDuplexingKey, number.get());
}

OSStatus VQSessionSetPaperSource(PMPrintSession session, CFStringRef mainKeyword,
                                 CFStringRef optionKeyword) {
  if (!mainKeyword || !optionKeyword) return kPMParamErr;
  // The order is what readers of the array depend on: main keyword at index 0, option keyword at
  // index 1. The array retains both, so it can outlive this local pair.
  const void* pair[] = {mainKeyword, optionKeyword};
  vq::ScopedCF<CFArrayRef> array(CFArrayCreate(nullptr, pair, 2, &kCFTypeArrayCallBacks));
  return SetTicketItem(session, kVQPrintSettingsTicketKey, kVQPrimaryPaperFeedKey, array.get());
}

OSStatus VQSessionSetPaperName(PMPrintSession session, CFStringRef ppdPaperName,
                               CFStringRef paperName) {
  PMTicketRef format = 0;
  OSStatus status = EnsureTicket(session, kVQPageFormatTicketKey, &format);
  if (status != noErr) return status;
  PMTicketRef paper = 0;
  // An existing paper-information sub-ticket is reused, which keeps its other items; a new one is
  // made only when the page-format ticket has none.
  if (PMTicketGetTicket(format, kVQPaperInfoTicketKey, 0, &paper) != noErr) {
    status = VQTicketCreate(&paper);
    if (status == noErr) status = VQTicketSetTicket(format, kVQPaperInfoTicketKey, paper);
    if (status != noErr) {
      // Covers both failures: if creation failed, paper is 0 and the release does nothing; if
      // storing failed, the new ticket has no owner and is destroyed.
      VQTicketRelease(paper);
      return status;
    }
  }
  // A null name removes the item instead of storing an empty one. The two names are handled one
  // after the other, so if the second step fails the first has already taken effect.
  status = ppdPaperName ? VQTicketSetItem(paper, kVQPaperInfoPPDPaperNameKey, ppdPaperName)
                        : VQTicketRemoveItem(paper, kVQPaperInfoPPDPaperNameKey);
  if (status != noErr) return status;
  return paperName ? VQTicketSetItem(paper, kVQPaperInfoPaperNameKey, paperName)
                   : VQTicketRemoveItem(paper, kVQPaperInfoPaperNameKey);
}

OSStatus VQSessionSetPageToPaperMapping(PMPrintSession session, SInt32 mappingType,
                                        CFStringRef mediaName) {
  vq::ScopedCF<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberSInt32Type, &mappingType));
  OSStatus status =
      SetTicketItem(session, kVQPrintSettingsTicketKey, kVQPageToPaperMappingTypeKey, number.get());
  if (status != noErr) return status;
  if (mediaName)
    return SetTicketItem(session, kVQPrintSettingsTicketKey, kVQPageToPaperMappingMediaNameKey,
                         mediaName);
  // Storing the mapping type above has made sure that this ticket exists. Without a media name,
  // the one from an earlier call has to go, or it would be read together with the new type.
  PMTicketRef settings = VQSessionGetTicket(session, kVQPrintSettingsTicketKey);
  return VQTicketRemoveItem(settings, kVQPageToPaperMappingMediaNameKey);
}
