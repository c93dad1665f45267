// Choice lists of PPD options: building keyword-info arrays from the compiled PPD and finding a
// keyword pair in a list.
#include "pane-framework/option-list.h"

#include <cstring>

#include "pane-framework/context.h"
#include "pane-framework/statuses.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/scoped-cf.h"

using vq::ScopedCF;

void VQStripLeadingDash(StringPtr name) {
  if (name == nullptr || name[0] == 0 || name[1] != '-') return;
  unsigned removed = 1;
  if (name[0] >= 2 && name[2] == ' ') removed = 2;
  unsigned length = name[0] - removed;
  std::memmove(name + 1, name + 1 + removed, length);
  std::memset(name + 1 + length, 0, removed);
  name[0] = static_cast<unsigned char>(length);
}

OSStatus Common_GetUIListFromPPD(PPDContextViel ppd, ConstStr255Param keyword,
                                 CFMutableArrayRef list, SInt16* count, UInt16* optionIndexes) {
  if (count != nullptr) *count = 0;
  if (list == nullptr) return noErr;
  SInt16 main = ppdGetMainIndex(ppd, keyword);
  if (main == 0) return noErr;
  SInt16 choices = ppdCountUIOptions(ppd, main);
  if (choices <= 0) return noErr;

  SInt16 listed = 0;
  for (SInt16 i = 0; i < choices; ++i) {
    // A row holds at most kVQMaxChoices choices; those past it are left out of the list.
    if (listed == kVQMaxChoices) break;
    PPDUIOption record{};
    if (!ppdGetIndUIOption(ppd, main, i, &record)) continue;
    Str255 name{};
    if (!ppdGetOptionAlias(ppd, main, record.optionIndex, name)) continue;
    // A choice whose keyword is not ASCII could never be written to the ticket or matched in
    // it, so it is skipped like a choice that cannot be read.
    Str255 choiceKeyword{};
    if (!ppdGetOptionString(ppd, record.optionIndex, choiceKeyword)) continue;
    VQStripLeadingDash(name);

    CFArrayRef info = nullptr;
    OSStatus status = Common_PPDIndexToKeywordInfoArray(ppd, main, record.optionIndex, name, &info);
    if (status != noErr) return status;
    CFArrayAppendValue(list, info);
    CFRelease(info);
    // Skipped choices leave no gap: the option index goes to the list position the choice
    // takes, so that list position k, optionIndexes[k] and the row's flag k stay one choice.
    if (optionIndexes != nullptr) optionIndexes[listed] = static_cast<UInt16>(record.optionIndex);
    ++listed;
    if (count != nullptr) *count = listed;
  }
  return noErr;
}

OSStatus Common_PPDIndexToKeywordInfoArray(PPDContextViel ppd, SInt16 mainIndex, SInt16 optionIndex,
                                           ConstStr255Param displayName, CFArrayRef* outArray) {
  if (outArray == nullptr) return kVQMissingArgumentErr;
  *outArray = nullptr;
  Str255 text{};
  if (!ppdGetMainString(ppd, mainIndex, text)) return kVQMissingArgumentErr;
  ScopedCF<CFStringRef> main(
      CFStringCreateWithPascalString(kCFAllocatorDefault, text, kCFStringEncodingASCII));
  std::memset(text, 0, sizeof text);
  if (!ppdGetOptionString(ppd, optionIndex, text)) return kVQMissingArgumentErr;
  ScopedCF<CFStringRef> option(
      CFStringCreateWithPascalString(kCFAllocatorDefault, text, kCFStringEncodingASCII));
  if (!main || !option) return kVQMissingArgumentErr;

  ScopedCF<CFStringRef> name;
  if (displayName != nullptr) {
    name.reset(
        CFStringCreateWithPascalString(kCFAllocatorDefault, displayName, kCFStringEncodingUTF8));
    if (!name) {
      name.reset(CFStringCreateWithPascalString(kCFAllocatorDefault, displayName,
                                                CFStringGetSystemEncoding()));
    }
  }
  // A name that decodes in neither encoding (or no name at all) shows the option keyword, so
  // the choice stays listed and selectable.
  if (!name) name = vq::RetainCF(option.get());

  const void* values[3] = {main.get(), option.get(), name.get()};
  *outArray = CFArrayCreate(kCFAllocatorDefault, values, 3, &kCFTypeArrayCallBacks);
  if (*outArray == nullptr) return kVQOutOfMemoryErr;
  return noErr;
}

CFIndex Common_FindPPDKeyPairsMatch(CFArrayRef list, CFStringRef mainKeyword,
                                    CFStringRef optionKeyword) {
  if (list == nullptr || mainKeyword == nullptr || optionKeyword == nullptr) return -1;
  CFIndex count = CFArrayGetCount(list);
  for (CFIndex k = 0; k < count; ++k) {
    auto info = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(list, k));
    if (info == nullptr || CFArrayGetCount(info) < 2) continue;
    auto main = static_cast<CFStringRef>(CFArrayGetValueAtIndex(info, kVQInfoMainKeyword));
    auto option = static_cast<CFStringRef>(CFArrayGetValueAtIndex(info, kVQInfoOptionKeyword));
    if (CFStringCompare(main, mainKeyword, 0) == kCFCompareEqualTo &&
        CFStringCompare(option, optionKeyword, 0) == kCFCompareEqualTo) {
      return k;
    }
  }
  return -1;
}
