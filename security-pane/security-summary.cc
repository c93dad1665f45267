// The Security pane's summary: each present option with its chosen choice, the user type in
// place of the authentication switch, and the user and section names; never a key or
// password.
#include "edit-field/edit-text-access.h"
#include "pane-framework/framework.h"
#include "platform/cf/cf-array.h"
#include "platform/cf/cf-bundle.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/scoped-cf.h"
#include "platform/toolkit/control.h"
#include "security-pane/security-hooks.h"

using vq::ScopedCF;

namespace {

// The key also serves as the default value, so a string missing from the bundle shows as its key;
// the returned wrapper owns the copy.
ScopedCF<CFStringRef> Localized(CFBundleRef bundle, CFStringRef key) {
  return ScopedCF<CFStringRef>(CFBundleCopyLocalizedString(bundle, key, key, nullptr));
}

// Appends a title and the field's text, when the field has a text.
void AppendField(CFBundleRef bundle, CFMutableArrayRef titles, CFMutableArrayRef values,
                 CFStringRef titleKey, ControlRef field) {
  ScopedCF<CFStringRef> text;
  // Both appends wait until text and title exist, so the two arrays keep the same length and a
  // title stays paired with its value.
  if (!field || GetEditTextCFString(field, text.out()) != noErr || !text) return;
  ScopedCF<CFStringRef> title = Localized(bundle, titleKey);
  if (!title) return;
  CFArrayAppendValue(titles, title.get());
  CFArrayAppendValue(values, text.get());
}

}  // namespace

OSStatus MyCreateSummaryText(_MyContextBlock* context, CFMutableArrayRef titles,
                             CFMutableArrayRef values) {
  // Missing input still gives noErr and leaves both arrays untouched.
  if (!context || !context->custom || !context->bundle || !titles || !values) return noErr;
  const _MyCustomContextBlock& c = *context->custom;
  const bool privateUser = MyIsPrivateUser(c);
  const bool sectionOn = MyIsChecked(c.sectionCheck);

  // Key table and control table run in parallel, row i of one belonging to row i of the other; the
  // loop ends at ctrlCount or at the key row with index -1, whichever comes first.
  for (SInt32 i = 0; i < context->ctrlCount && kCurrentPPDKeyTable[i].index != -1; ++i) {
    const _KEYTABLE_PPD& key = kCurrentPPDKeyTable[i];
    const _PDECTRLTBL& row = context->ctrlTable[i];
    if (row.mainIndex == 0 || row.control == nullptr || row.uiList == nullptr) continue;
    SInt32 position = static_cast<SInt16>(GetControlValue(row.control));
    // Popup items count from 1 but list positions from 0, so popup value 1 reads entry 0, while a
    // check box's 0 or 1 is the position itself. A popup value of 0 becomes -1 and is skipped by
    // the range check below.
    if (key.ctrlKind == kVQCtrlKindPopup) position -= 1;
    if (position < 0 || position >= CFArrayGetCount(row.uiList)) continue;
    auto info = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(row.uiList, position));
    auto keyword = static_cast<CFStringRef>(CFArrayGetValueAtIndex(info, kVQInfoMainKeyword));
    ScopedCF<CFStringRef> title = Localized(context->bundle, keyword);
    if (!title) continue;
    ScopedCF<CFStringRef> value;
    // The private text needs authentication on and the private user chosen; with the switch off
    // the row reads as public user.
    if (key.ctrlID == kAuthenticationID) {
      value = Localized(context->bundle,
                        privateUser ? CFSTR("UserTypePrivate") : CFSTR("UserTypePublic"));
    } else {
      // The array only lends its element, so it is retained here to balance the release the scoped
      // wrapper does.
      value =
          vq::RetainCF(static_cast<CFStringRef>(CFArrayGetValueAtIndex(info, kVQInfoDisplayName)));
    }
    if (!value) continue;
    CFArrayAppendValue(titles, title.get());
    CFArrayAppendValue(values, value.get());
    // Appended straight after its own row, so the name follows the user type in the summary.
    if (key.ctrlID == kAuthenticationID && privateUser) {
      AppendField(context->bundle, titles, values, CFSTR("UserName"), c.userNameField);
    }
    if (key.ctrlID == kSectionID && sectionOn) {
      AppendField(context->bundle, titles, values, CFSTR("SectionName"), c.sectionNameField);
    }
  }
  return noErr;
}
