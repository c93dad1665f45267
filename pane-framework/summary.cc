// The pane's summary lines: for each present option, its localized main keyword and the
// display name of the chosen choice, in key-table order.
#include "pane-framework/summary.h"

#include "pane-framework/option-list.h"
#include "platform/cf/cf-array.h"
#include "platform/cf/cf-bundle.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/scoped-cf.h"
#include "platform/toolkit/control.h"

// Reads row i of the control table together with entry i of keyTable, so both must list the
// options in the same order. The walk ends at ctrlCount or at the entry whose index is -1,
// whichever comes first.
OSStatus Common_CreateSummaryText(_MyContextBlock* context, CFMutableArrayRef titles,
                                  CFMutableArrayRef values, const _KEYTABLE_PPD* keyTable) {
  if (context == nullptr || keyTable == nullptr || titles == nullptr || values == nullptr) {
    return noErr;
  }
  for (SInt32 i = 0; i < context->ctrlCount && keyTable[i].index != -1; ++i) {
    const _PDECTRLTBL& row = context->ctrlTable[i];
    if (row.mainIndex == 0 || row.control == nullptr || row.uiList == nullptr) continue;
    SInt32 position = GetControlValue(row.control);
    // A pop-up counts its items from 1 and uiList from 0: value 3 reads entry 2, and value 0
    // becomes -1, which the next check skips.
    if (keyTable[i].ctrlKind == kVQCtrlKindPopup) position -= 1;
    if (position < 0 || position >= CFArrayGetCount(row.uiList)) continue;
    auto info = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(row.uiList, position));
    auto keyword = static_cast<CFStringRef>(CFArrayGetValueAtIndex(info, kVQInfoMainKeyword));
    auto name = static_cast<CFStringRef>(CFArrayGetValueAtIndex(info, kVQInfoDisplayName));
    // Everything is checked before the first append, so titles and values stay equally long and
    // match by index.
    if (keyword == nullptr || name == nullptr || context->bundle == nullptr) continue;
    // The keyword is also the fallback value, so one without a translation appears as itself.
    vq::ScopedCF<CFStringRef> title(
        CFBundleCopyLocalizedString(context->bundle, keyword, keyword, nullptr));
    if (!title) continue;
    CFArrayAppendValue(titles, title.get());
    CFArrayAppendValue(values, name);
  }
  return noErr;
}
