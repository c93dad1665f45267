// Reading the settings that other panes and the dialog's own panes hold (collation, duplex,
// paper source, the other panes' PPD choices) from the print-settings ticket into the other
// control table, where the constraint pass sees them.
#include <cstring>
#include <string_view>

#include "pane-framework/constraints.h"
#include "pane-framework/key-table.h"
#include "pane-framework/pane-constants.h"
#include "platform/cf/cf-array.h"
#include "platform/cf/cf-dictionary.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/scoped-cf.h"
#include "platform/printing/duplex-choices.h"
#include "platform/printing/print-keys.h"
#include "platform/printing/print-ticket.h"

namespace {

// The option index of the row's choice keyword (a C literal), or 0 for an absent row.
UInt16 OptionOf(const _PDECTRLTBL& row, const char* keyword) {
  if (row.mainIndex == 0) return 0;
  Str255 text{};
  std::size_t length = std::strlen(keyword);
  text[0] = static_cast<unsigned char>(length);
  std::memcpy(text + 1, keyword, length);
  return _MyGetOIndexFromTable(&row, text);
}

// The string as a length-prefixed ASCII keyword (empty when it is not one of at most 255
// characters).
void ToKeyword(CFStringRef text, Str255 out) {
  std::memset(out, 0, sizeof(Str255));
  if (text == nullptr || CFGetTypeID(text) != CFStringGetTypeID() ||
      !CFStringGetPascalString(text, out, sizeof(Str255), kCFStringEncodingASCII)) {
    std::memset(out, 0, sizeof(Str255));
  }
}

}  // namespace

OSStatus _MyGetOtherPDEDialogSetting(PMTicketRef ticket, _PDECTRLTBL* rows,
                                     const _KEYTABLE_PPD* keyTable, SInt32 start) {
  CFMutableDictionaryRef dict = nullptr;
  OSStatus status = PMTicketGetPPDDict(ticket, 0, 0, &dict);
  if (status != noErr) return status;
  if (rows == nullptr || keyTable == nullptr) return noErr;

  for (SInt32 r = 0; keyTable[r].index != -1; ++r) {
    _PDECTRLTBL& row = rows[start + r];
    row.curOptionIndex = 0;
    if (row.mainIndex == 0) continue;
    vq::ScopedCF<CFStringRef> key(CFStringCreateWithPascalString(
        kCFAllocatorDefault, keyTable[r].keyword, kCFStringEncodingASCII));
    const void* value = nullptr;
    if (key && dict != nullptr && CFDictionaryGetValueIfPresent(dict, key.get(), &value)) {
      Str255 keyword;
      ToKeyword(static_cast<CFStringRef>(value), keyword);
      row.curOptionIndex = _MyGetOIndexFromTable(&row, keyword);
      continue;
    }
    // Not chosen on its pane yet: the default, unless the printer cannot do it, in which
    // case the last unavailable choice stands for what the pane will show.
    for (SInt32 j = 0; j < row.optionCount; ++j) {
      if (row.optionIndex[j] == row.defOptionIndex && row.fixedConstraint[j] == 0) {
        row.curOptionIndex = row.defOptionIndex;
        break;
      }
    }
    if (row.curOptionIndex != 0) continue;
    for (SInt32 j = 0; j < row.optionCount; ++j) {
      if (row.fixedConstraint[j] == 1) row.curOptionIndex = row.optionIndex[j];
    }
  }
  return noErr;
}

void _MyReadCrossPaneSettings(_MyContextBlock* context) {
  if (context == nullptr || context->otherCtrlTable == nullptr) return;
  PMTicketRef ticket = context->printSettings;
  _PDECTRLTBL* rows = context->otherCtrlTable;

  Boolean collate = 0;
  if (PMTicketGetBoolean(ticket, 0, 0, kVQCopyCollateKey, &collate) == noErr) {
    _PDECTRLTBL& row = rows[kVQOtherRowCollate];
    row.curOptionIndex = collate == 1   ? OptionOf(row, "True")
                         : collate == 0 ? OptionOf(row, "False")
                                        : 0;
  }

  SInt32 duplex = 0;
  if (PMTicketGetSInt32(ticket, 0, 0, kVQDuplexingKey, &duplex) == noErr) {
    _PDECTRLTBL& row = rows[kVQOtherRowDuplex];
    // The PPD's own name for the setting's choice: one-sided printing is "No" or "None".
    const char* choice = vq::printing::DuplexChoiceFor(
        duplex, [&row](const char* name) { return OptionOf(row, name) != 0; });
    row.curOptionIndex = choice != nullptr ? OptionOf(row, choice) : 0;
  }

  _PDECTRLTBL& slot = rows[kVQOtherRowInputSlot];
  _PDECTRLTBL& manual = rows[kVQOtherRowManualFeed];
  CFArrayRef feed = nullptr;
  if (PMTicketGetCFArray(ticket, 0, 0, kVQPrimaryPaperFeedKey, &feed) != noErr || feed == nullptr) {
    slot.curOptionIndex = 0;
    manual.curOptionIndex = 0;
  } else {
    auto source = CFArrayGetCount(feed) > 1
                      ? static_cast<CFStringRef>(CFArrayGetValueAtIndex(feed, 1))
                      : nullptr;
    Str255 keyword;
    ToKeyword(source, keyword);
    slot.curOptionIndex = slot.mainIndex == 0 ? 0 : _MyGetOIndexFromTable(&slot, keyword);
    std::string_view text(reinterpret_cast<const char*>(keyword + 1), keyword[0]);
    manual.curOptionIndex = text == "True"    ? OptionOf(manual, "True")
                            : text == "False" ? OptionOf(manual, "False")
                                              : 0;
  }

  SInt32 start = Common_GetPPDKeyTableSize(kCommonPPDKeyTable);
  for (const _KEYTABLE_PPD* table : kOtherPPDKeyTables) {
    _MyGetOtherPDEDialogSetting(ticket, rows, table, start);
    start += Common_GetPPDKeyTableSize(table);
  }
}
