// The required-field checks of the Security pane: which enabled required fields are empty, the
// Print button's refusal with the alert of the first and the focus moved into it (also for a
// secret that cannot be put into its envelope), and the alert that lists every empty field
// when settings are saved.
#include <string>

#include "credentials/cf-envelope.h"
#include "edit-field/edit-text-access.h"
#include "pane-framework/framework.h"
#include "platform/cf/cf-array.h"
#include "platform/cf/cf-number.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/scoped-cf.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/focus.h"
#include "security-pane/edit-events.h"
#include "security-pane/security-hooks.h"

using vq::ScopedCF;

namespace {

// One empty-field code: the field, and the localized-string keys of its setting and itself.
struct EmptyFieldCode {
  SInt32 code;
  SInt32 fieldID;
  const char* settingKey;
  const char* fieldKey;
};

constexpr EmptyFieldCode kCodes[] = {
    {kEmptyJobKey, kJobKeyID, "VQSecurePrintT4410", "JobKey"},
    {kEmptyUserName, kUserNameID, "VQAuthenticationT4410", "UserName"},
    {kEmptyUserKey, kUserKeyID, "VQAuthenticationT4410", "UserKey"},
    {kEmptySectionName, kSectionNameID, "VQSectionManagementT4410", "SectionName"},
    {kEmptySectionKey, kSectionKeyID, "VQSectionManagementT4410", "SectionKey"}};

const EmptyFieldCode* CodeFor(SInt32 code) {
  for (const EmptyFieldCode& entry : kCodes) {
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

const EmptyFieldCode* CodeForField(SInt32 id) {
  for (const EmptyFieldCode& entry : kCodes) {
    if (entry.fieldID == id) return &entry;
  }
  return nullptr;
}

// The bundle's text for key, the key itself when the bundle has none.
ScopedCF<CFStringRef> Localized(CFBundleRef bundle, const char* key) {
  ScopedCF<CFStringRef> name(
      CFStringCreateWithCString(kCFAllocatorDefault, key, kCFStringEncodingUTF8));
  if (!bundle) return name;
  return ScopedCF<CFStringRef>(
      CFBundleCopyLocalizedString(bundle, name.get(), name.get(), nullptr));
}

SInt32 CodeAt(CFArrayRef list, CFIndex i) {
  SInt32 code = 0;
  CFNumberGetValue(static_cast<CFNumberRef>(CFArrayGetValueAtIndex(list, i)), kCFNumberSInt32Type,
                   &code);
  return code;
}

// A localized format applied to string arguments. A format that asks for other arguments than
// the strings it is given (a broken strings file) falls back to the built-in one.
ScopedCF<CFStringRef> Format(CFBundleRef bundle, const char* formatKey, const char* fallback,
                             CFStringRef a, CFStringRef b, CFStringRef c) {
  ScopedCF<CFStringRef> format = Localized(bundle, formatKey);
  const int arguments = c ? 3 : 2;
  if (!format || !VQStringFormatTakesObjects(format.get(), arguments)) {
    format.reset(CFStringCreateWithCString(kCFAllocatorDefault, fallback, kCFStringEncodingUTF8));
  }
  return ScopedCF<CFStringRef>(
      c ? CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, format.get(), a, b, c)
        : CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, format.get(), a, b));
}

}  // namespace

Boolean MyCheckControlValues(_MyContextBlock* context, CFArrayRef* list) {
  CFMutableArrayRef codes = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  if (list) *list = codes;
  _MyCustomContextBlock* custom = context ? context->custom : nullptr;
  if (!custom || !codes) {
    if (!list && codes) CFRelease(codes);
    return true;
  }
  if (custom->focusControl) MyEditTextValidator(custom->focusControl);
  for (SInt32 row = 0; row < GetEditInfoTableSize(); ++row) {
    const SInt32 id = GetEditTextIDFromTable(row);
    ControlRef field = nullptr;
    GetControlByIDFromContext(custom, id, &field);
    if (!field || !IsControlEnabled(field) || !IsEditTextRequired(id) || !IsEmptyEditText(field)) {
      continue;
    }
    const EmptyFieldCode* entry = CodeForField(id);
    if (!entry) continue;
    ScopedCF<CFNumberRef> number(
        CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &entry->code));
    CFArrayAppendValue(codes, number.get());
  }
  const bool empty = CFArrayGetCount(codes) == 0;
  if (!list) CFRelease(codes);
  return empty;
}

namespace {

// The secret fields with the localized-string keys of their names.
struct SecretField {
  SInt32 fieldID;
  const char* fieldKey;
};

constexpr SecretField kSecrets[] = {
    {kJobKeyID, "JobKey"}, {kUserKeyID, "UserKey"}, {kSectionKeyID, "SectionKey"}};

// Moves the keyboard focus into the field, as Print does for a field it refuses.
void FocusInto(_MyContextBlock* context, ControlRef field) {
  if (field && context->window) {
    ClearKeyboardFocus(context->window);
    SetKeyboardFocus(GetControlOwner(field), field, kControlFocusNoPart);
  }
}

// The first enabled secret field whose text cannot be put into an envelope, with why; none
// when every secret can be sent. Saving drops such a text (the key goes out of the settings),
// so printing on would send a job whose feature is on without its key.
ControlRef FirstUnsealableSecret(_MyContextBlock* context, const SecretField** which,
                                 std::string* why) {
  _MyCustomContextBlock& c = *context->custom;
  if (c.keySelector1 == -1 || c.keySelector2 == -1) return nullptr;  // plain hex: always works
  for (const SecretField& secret : kSecrets) {
    ControlRef field = nullptr;
    GetControlByIDFromContext(context->custom, secret.fieldID, &field);
    if (!field || !IsControlEnabled(field) || IsEmptyEditText(field)) continue;
    ScopedCF<CFStringRef> text;
    if (GetEditTextPasswordCFString(field, text.out()) != noErr || !text) continue;
    ScopedCF<CFStringRef> envelope(
        VQCFStringEncodeWithEncrypt(text.get(), c.keySelector1, c.keySelector2));
    if (envelope) continue;
    std::string description;
    if (VQKeyMaterialCurrentSource(&description) == kVQKeyMaterialRefused) {
      *why = description;
    } else {
      *why = "it is longer than an envelope holds";
    }
    *which = &secret;
    return field;
  }
  return nullptr;
}

}  // namespace

OSStatus MyPrint(_MyContextBlock* context) {
  CFArrayRef list = nullptr;
  if (MyCheckControlValues(context, &list)) {
    if (list) CFRelease(list);
    const SecretField* secret = nullptr;
    std::string why;
    ControlRef field =
        context && context->custom ? FirstUnsealableSecret(context, &secret, &why) : nullptr;
    if (!field) return noErr;
    ScopedCF<CFStringRef> name = Localized(context->bundle, secret->fieldKey);
    ScopedCF<CFStringRef> reason(
        CFStringCreateWithCString(kCFAllocatorDefault, why.c_str(), kCFStringEncodingUTF8));
    ScopedCF<CFStringRef> message =
        Format(context->bundle, "EnvelopeAlert", "The %1$@ cannot be sent securely: %2$@.",
               name.get(), reason ? reason.get() : CFSTR(""), nullptr);
    Common_MessageBox(kAlertStopAlert, message.get(), nullptr);
    FocusInto(context, field);
    return kVQNoContextErr;
  }
  MyShowFirstAlert(context->bundle, list);
  const EmptyFieldCode* entry = CodeFor(CodeAt(list, 0));
  ControlRef field = nullptr;
  if (entry) GetControlByIDFromContext(context->custom, entry->fieldID, &field);
  FocusInto(context, field);
  CFRelease(list);
  return kVQNoContextErr;
}

void MyShowFirstAlert(CFBundleRef bundle, CFArrayRef list) {
  if (list && CFArrayGetCount(list) > 0) MyShowAlertByErrorCode(bundle, CodeAt(list, 0));
}

void MyShowAlertByErrorCode(CFBundleRef bundle, SInt32 code) {
  const EmptyFieldCode* entry = CodeFor(code);
  if (!entry) return;
  ScopedCF<CFStringRef> setting = Localized(bundle, entry->settingKey);
  ScopedCF<CFStringRef> field = Localized(bundle, entry->fieldKey);
  ScopedCF<CFStringRef> message =
      Format(bundle, "EmptyStringAlert", "The %1$@ is empty. Enter the %3$@ for %2$@.", field.get(),
             setting.get(), field.get());
  Common_MessageBox(kAlertStopAlert, message.get(), nullptr);
}

void MyShowAllAlert(CFBundleRef bundle, CFArrayRef list) {
  ScopedCF<CFMutableStringRef> message(CFStringCreateMutable(kCFAllocatorDefault, 0));
  const CFIndex count = list ? CFArrayGetCount(list) : 0;
  for (CFIndex i = 0; i < count; ++i) {
    const EmptyFieldCode* entry = CodeFor(CodeAt(list, i));
    if (!entry) continue;
    ScopedCF<CFStringRef> setting = Localized(bundle, entry->settingKey);
    ScopedCF<CFStringRef> field = Localized(bundle, entry->fieldKey);
    ScopedCF<CFStringRef> line =
        Format(bundle, "EmptyStringAlertOnChange", "%1$@ was turned off: the %2$@ is empty.",
               setting.get(), field.get(), nullptr);
    if (CFStringGetLength(message.get()) > 0) CFStringAppend(message.get(), CFSTR("\n"));
    if (line) CFStringAppend(message.get(), line.get());
  }
  Common_MessageBox(kAlertStopAlert, message.get(), nullptr);
}
