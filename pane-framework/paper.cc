// The current paper: found from the print-settings or page-format ticket, matched against the
// PPD's PageSize choices, recorded in other-table row 0, and its excluded choices marked.
#include "pane-framework/paper.h"

#include "pane-framework/key-table.h"
#include "pane-framework/statuses.h"
#include "platform/cf/cf-number.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/scoped-cf.h"
#include "platform/printing/print-keys.h"
#include "platform/printing/print-ticket.h"

using vq::ScopedCF;

namespace {

// The string item under key of the ticket's top level (borrowed), or null.
CFStringRef TicketString(PMTicketRef ticket, CFStringRef key) {
  CFStringRef value = nullptr;
  if (PMTicketGetCFString(ticket, 0, 0, key, &value) != noErr || value == nullptr) return nullptr;
  return CFGetTypeID(value) == CFStringGetTypeID() ? value : nullptr;
}

// The paper the page is scaled onto, when the print settings map it onto a named paper.
CFStringRef MappedPaperName(PMPrintSession session) {
  PMTicketRef settings = 0;
  if (Common_GetTicketFromSession(session, kVQPrintSettingsTicketKey, &settings) != noErr) {
    return nullptr;
  }
  if (!PMTicketContainsItem(settings, 0, 0, kVQPageToPaperMappingTypeKey)) return nullptr;
  CFNumberRef type = nullptr;
  SInt32 mapping = 0;
  if (PMTicketGetCFNumber(settings, 0, 0, kVQPageToPaperMappingTypeKey, &type) != noErr ||
      type == nullptr || !CFNumberGetValue(type, kCFNumberSInt32Type, &mapping) || mapping != 2) {
    return nullptr;
  }
  if (!PMTicketContainsItem(settings, 0, 0, kVQPageToPaperMappingMediaNameKey)) return nullptr;
  return TicketString(settings, kVQPageToPaperMappingMediaNameKey);
}

// The paper of page setup: the PPD paper name, else the paper name, of the paper-info ticket.
CFStringRef PageFormatPaperName(PMPrintSession session) {
  PMTicketRef format = 0;
  PMTicketRef paperInfo = 0;
  if (Common_GetTicketFromSession(session, kVQPageFormatTicketKey, &format) != noErr ||
      PMTicketGetTicket(format, kVQPaperInfoTicketKey, 0, &paperInfo) != noErr) {
    return nullptr;
  }
  if (PMTicketContainsItem(paperInfo, 0, 0, kVQPaperInfoPPDPaperNameKey)) {
    return TicketString(paperInfo, kVQPaperInfoPPDPaperNameKey);
  }
  if (PMTicketContainsItem(paperInfo, 0, 0, kVQPaperInfoPaperNameKey)) {
    return TicketString(paperInfo, kVQPaperInfoPaperNameKey);
  }
  return nullptr;
}

// True when the length-prefixed text, decoded in encoding, equals name exactly.
bool TextEquals(ConstStr255Param text, CFStringEncoding encoding, CFStringRef name) {
  ScopedCF<CFStringRef> decoded(
      CFStringCreateWithPascalString(kCFAllocatorDefault, text, encoding));
  return decoded && CFStringCompare(decoded.get(), name, 0) == kCFCompareEqualTo;
}

// The option index of the last PageSize choice whose display name (or, with byKeyword, whose
// option keyword) is name; 0 when none is.
UInt16 MatchPaper(PPDContextViel ppd, SInt16 main, CFStringRef name, bool byKeyword) {
  UInt16 found = 0;
  SInt16 choices = ppdCountUIOptions(ppd, main);
  for (SInt16 i = 0; i < choices; ++i) {
    PPDUIOption record{};
    if (!ppdGetIndUIOption(ppd, main, i, &record)) continue;
    Str255 text{};
    bool read = byKeyword ? ppdGetOptionString(ppd, record.optionIndex, text)
                          : ppdGetOptionAlias(ppd, main, record.optionIndex, text);
    if (!read) continue;
    if (TextEquals(text, byKeyword ? kCFStringEncodingASCII : kCFStringEncodingUTF8, name)) {
      found = static_cast<UInt16>(record.optionIndex);
    }
  }
  return found;
}

}  // namespace

OSStatus Common_GetCurrentPaperIndex(_MyContextBlock* /*context*/, PPDContextViel ppd,
                                     PMPrintSession session, SInt16* mainIndex,
                                     SInt16* optionIndex) {
  static const unsigned char kPageSize[] = "\x08PageSize";
  OSStatus status = noErr;
  SInt16 main = ppdGetMainIndex(ppd, kPageSize);
  UInt16 found = 0;
  if (main != 0) {
    CFStringRef name = MappedPaperName(session);
    if (name == nullptr) name = PageFormatPaperName(session);
    if (name == nullptr) {
      status = kVQNoPaperNameErr;
    } else {
      found = MatchPaper(ppd, main, name, false);
      if (found == 0) found = MatchPaper(ppd, main, name, true);
    }
  }
  if (found == 0) {
    PPDUIHeader header{};
    if (main != 0 && ppdGetUIHeader(ppd, main, &header)) {
      found = static_cast<UInt16>(header.defaultOptionIndex);
    }
  }
  if (mainIndex != nullptr) *mainIndex = main;
  if (optionIndex != nullptr) *optionIndex = static_cast<SInt16>(found);
  return status;
}

Boolean _MyUpdatePaperSettings(_MyContextBlock* context, PPDContextViel ppd,
                               PMPrintSession session) {
  if (context == nullptr || context->otherCtrlTable == nullptr) return false;
  SInt16 main = 0;
  SInt16 option = 0;
  Common_GetCurrentPaperIndex(context, ppd, session, &main, &option);
  _PDECTRLTBL& paper = context->otherCtrlTable[kVQOtherRowPageSize];
  auto paperOption = static_cast<UInt16>(option);
  bool changed = paperOption != paper.curOptionIndex;
  paper.mainIndex = main;
  paper.curOptionIndex = paperOption;

  const UIConstraintList* list = context->constraints;
  if (list == nullptr) return changed;
  for (SInt16 e = 0; e < list->count; ++e) {
    const UIConstraintEntry& entry = list->entries[e];
    if (entry.main1 != static_cast<UInt16>(main) || entry.option1 != paperOption) continue;
    for (SInt32 i = 0; i < context->ctrlCount; ++i) {
      _PDECTRLTBL& row = context->ctrlTable[i];
      if (static_cast<UInt16>(row.mainIndex) != entry.main2) continue;
      for (SInt16 k = 0; k < row.optionCount; ++k) {
        if (row.optionIndex[k] == entry.option2) {
          row.fixedConstraint[k] = 1;
          break;
        }
      }
    }
  }
  return changed;
}
