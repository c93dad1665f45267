// The Security pane's settings: defaults, saving the pane into the print settings (features
// with an empty required field switched off first) and loading it back, and the login name of
// the user running the dialog.
#include <pwd.h>
#include <unistd.h>

#include <string>

#include "edit-field/edit-text-access.h"
#include "pane-framework/framework.h"
#include "platform/cf/cf-dictionary.h"
#include "platform/cf/cf-number.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/scoped-cf.h"
#include "platform/toolkit/control.h"
#include "security-pane/edit-events.h"
#include "security-pane/preferences-store.h"
#include "security-pane/security-hooks.h"

using vq::ScopedCF;

namespace {

constexpr SInt32 kKeySelector1 = 29;
constexpr SInt32 kKeySelector2 = 0;

CFStringRef Key(SInt32 id) {
  const char* key = GetTicketKeyFromTable(GetCtrlTableIndex(id));
  return CFStringMakeConstantString(key);
}

void Empty(ControlRef field) {
  if (field) SetEditTextCFString(field, CFSTR(""));
}

void EmptyPassword(ControlRef field) {
  if (field) SetEditTextPasswordCFString(field, CFSTR(""));
}

// Sets a PPD-bound control and records its choice, as if the user had made it.
void SwitchTo(_MyContextBlock* context, ControlRef control, SInt16 value) {
  if (!control) return;
  SetControlValue(control, value);
  MyRecordChoice(context, control);
}

// Removes the key of an empty field whatever its feature's state. A field is empty only when
// the user cleared it (or it never had a value): with its feature switched off for want of
// that field, its old value would otherwise stay, load back into the field and travel with
// the next job that has the feature on.
void RemoveKeyOfEmptyField(CFMutableDictionaryRef dict, ControlRef field, SInt32 id) {
  if (field && IsEmptyEditText(field)) CFDictionaryRemoveValue(dict, Key(id));
}

// The login name of the user running the dialog: the session's login name, or, for a process
// without one (a desktop session has no controlling terminal), the effective user's name in
// the password database. Empty when neither is known.
std::string LoginName() {
  if (const char* name = getlogin(); name && *name) return name;
  std::string buffer(16384, '\0');
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_name) {
    return found->pw_name;
  }
  return std::string();
}

}  // namespace

OSStatus MySetDefaultValues(_MyContextBlock* context, PMPrintSession session) {
  const OSStatus status = Common_SetDefaultValues(context, session);
  if (!context || !context->custom) return status;
  _MyCustomContextBlock& custom = *context->custom;
  custom.focusControl = nullptr;
  custom.focusID = 0;
  custom.pendingFixLen = 0;
  custom.pendingTextLen = 0;
  custom.pendingScript = 0;
  VQPropertyIsWritable();
  custom.keySelector1 = kKeySelector1;
  custom.keySelector2 = kKeySelector2;
  return status;
}

OSStatus MySyncTicketFromPane(_MyContextBlock* context, CFMutableDictionaryRef dict) {
  if (!context || !context->custom || !dict) return kVQNoContextErr;
  _MyCustomContextBlock& c = *context->custom;
  CFArrayRef empty = nullptr;
  if (!MyCheckControlValues(context, &empty)) {
    // Every feature with an empty required field is switched off, then named in one alert.
    for (CFIndex i = 0; i < CFArrayGetCount(empty); ++i) {
      SInt32 code = 0;
      CFNumberGetValue(static_cast<CFNumberRef>(CFArrayGetValueAtIndex(empty, i)),
                       kCFNumberSInt32Type, &code);
      if (code == kEmptyJobKey) {
        SwitchTo(context, c.printModePopup, 1);
        SwitchTo(context, c.securePrintCheck, 0);
      } else if (code == kEmptyUserName || code == kEmptyUserKey) {
        SwitchTo(context, c.authCheck, 0);
      } else if (code == kEmptySectionName || code == kEmptySectionKey) {
        SwitchTo(context, c.sectionCheck, 0);
      }
    }
    MyShowAllAlert(context->bundle, empty);
  }
  MyUpdateControls(context, VQUpdateRefresh);
  const OSStatus status = Common_SaveUISettings(context, dict);

  const bool accountTrack = MyIsChecked(c.sectionCheck);
  if (c.focusControl) MyEditTextValidator(c.focusControl);
  if (accountTrack) {
    SaveEditText(dict, c.sectionNameField, Key(kSectionNameID));
    SaveEditTextPassword(dict, c.sectionKeyField, Key(kSectionKeyID), c.keySelector1,
                         c.keySelector2);
  }
  if (MyIsChecked(c.securePrintCheck)) {
    SaveEditTextPassword(dict, c.jobKeyField, Key(kJobKeyID), c.keySelector1, c.keySelector2);
  }
  const bool privateUser = MyIsPrivateUser(c);
  CFDictionarySetValue(dict, Key(kUserTypeID), privateUser ? CFSTR("private") : CFSTR("public"));
  if (privateUser) {
    SaveEditText(dict, c.userNameField, Key(kUserNameID));
    SaveEditTextPassword(dict, c.userKeyField, Key(kUserKeyID), c.keySelector1, c.keySelector2);
  }
  RemoveKeyOfEmptyField(dict, c.jobKeyField, kJobKeyID);
  RemoveKeyOfEmptyField(dict, c.userNameField, kUserNameID);
  RemoveKeyOfEmptyField(dict, c.userKeyField, kUserKeyID);
  RemoveKeyOfEmptyField(dict, c.sectionNameField, kSectionNameID);
  RemoveKeyOfEmptyField(dict, c.sectionKeyField, kSectionKeyID);

  // The login name is plain ASCII; a name that is not, or no name at all, is not written.
  ScopedCF<CFStringRef> login(
      CFStringCreateWithCString(kCFAllocatorDefault, LoginName().c_str(), kCFStringEncodingASCII));
  if (login && CFStringGetLength(login.get()) > 0) {
    CFDictionarySetValue(dict, CFSTR("orvane.printers.T4410.loginName"), login.get());
  }
  if (empty) CFRelease(empty);
  return status;
}

OSStatus MySyncPaneFromTicket(_MyContextBlock* context, CFMutableDictionaryRef dict) {
  if (!context || !context->custom || !dict) return kVQNoContextErr;
  _MyCustomContextBlock& c = *context->custom;
  Common_LoadTicketSettings(context, dict, kCurrentPPDKeyTable);
  const OSStatus status = MyUpdateControls(context, VQUpdateRefresh);
  if (status != noErr) return status;

  EmptyPassword(c.jobKeyField);
  LoadEditTextPassword(dict, c.jobKeyField, Key(kJobKeyID), c.keySelector1, c.keySelector2);
  const void* userType = CFDictionaryGetValue(dict, Key(kUserTypeID));
  if (userType && CFGetTypeID(userType) == CFStringGetTypeID() &&
      CFStringCompare(static_cast<CFStringRef>(userType), CFSTR("private"), 0) ==
          kCFCompareEqualTo &&
      c.userTypeRadio) {
    SetControlValue(c.userTypeRadio, kUserTypePrivate);
  }
  Empty(c.userNameField);
  LoadEditText(dict, c.userNameField, Key(kUserNameID));
  EmptyPassword(c.userKeyField);
  LoadEditTextPassword(dict, c.userKeyField, Key(kUserKeyID), c.keySelector1, c.keySelector2);
  Empty(c.sectionNameField);
  LoadEditText(dict, c.sectionNameField, Key(kSectionNameID));
  EmptyPassword(c.sectionKeyField);
  LoadEditTextPassword(dict, c.sectionKeyField, Key(kSectionKeyID), c.keySelector1, c.keySelector2);
  MyEnableControls(context);
  return status;
}
