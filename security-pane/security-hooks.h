// The Security pane's own functions beside the twelve hooks: the enabling rules and the
// change handler, the required-field checks and their alerts, and the load and save functions
// of its edit fields.
#pragma once

#include "pane-framework/context.h"
#include "platform/cf/cf-base.h"
#include "platform/cf/cf-bundle.h"
#include "platform/toolkit/toolkit-types.h"
#include "security-pane/security-record.h"

// True when the check box exists and is on.
bool MyIsChecked(ControlRef checkBox);
// True when authentication is on with the private user chosen.
bool MyIsPrivateUser(const _MyCustomContextBlock& custom);

// Applies the enabling rules of print mode, hold location, authentication and account track.
void MyEnableControls(_MyContextBlock* context);
// Records the choice a PPD-bound control shows in its control-table row, so that the
// constraint pass of the next refresh sees it (after a click, or a value the pane set itself).
void MyRecordChoice(_MyContextBlock* context, ControlRef control);
// Installs MyCommonEventHandler for control hits on the control (none: nothing).
OSStatus MyInstallCommonEventHandler(ControlRef control, _MyContextBlock* context);
// Records a PPD-bound control's choice and refreshes the pane; always -9874.
OSStatus MyCommonEventHandler(EventHandlerCallRef call, EventRef event, void* context);

// Codes of the empty required fields.
enum : SInt32 {
  kEmptyJobKey = 2,
  kEmptyUserName = 5,
  kEmptyUserKey = 6,
  kEmptySectionName = 7,
  kEmptySectionKey = 8
};
// Lists the enabled required fields that are empty (a new array of CFNumbers the caller
// releases); true when there is none. The focused field is validated first.
Boolean MyCheckControlValues(_MyContextBlock* context, CFArrayRef* list);
// Alerts for empty fields: the first of a list, one code, or all of a list in one alert.
void MyShowFirstAlert(CFBundleRef bundle, CFArrayRef list);
void MyShowAlertByErrorCode(CFBundleRef bundle, SInt32 code);
void MyShowAllAlert(CFBundleRef bundle, CFArrayRef list);

// Storing edit fields under keys of the PPD dictionary, and loading them back. 0, or -50 on
// load when the key holds no string; a failure to read the field is returned.
OSStatus SaveEditText(CFMutableDictionaryRef dict, ControlRef field, CFStringRef key);
OSStatus SaveEditTextPassword(CFMutableDictionaryRef dict, ControlRef field, CFStringRef key,
                              SInt32 selector1, SInt32 selector2);
OSStatus SaveEditTextNumber(CFMutableDictionaryRef dict, ControlRef field, CFStringRef key);
OSStatus LoadEditText(CFDictionaryRef dict, ControlRef field, CFStringRef key);
OSStatus LoadEditTextNumber(CFDictionaryRef dict, ControlRef field, CFStringRef key);
OSStatus LoadEditTextPassword(CFDictionaryRef dict, ControlRef field, CFStringRef key,
                              SInt32 selector1, SInt32 selector2);
