// Standard alerts for the panes: one with the toolkit's default buttons, and one with up to
// three buttons of the caller's.
#include "pane-framework/message-box.h"

#include "platform/cf/cf-string.h"
#include "platform/toolkit/alert.h"

namespace {

// True for a text that names a button caption of its own.
bool HasText(CFStringRef text) {
  // An empty text counts as missing, just like null, so the caller can pass either to get the
  // standard caption.
  return text != nullptr && CFStringGetLength(text) > 0;
}

}  // namespace

OSStatus Common_MessageBox(AlertType alertType, CFStringRef errorText,
                           CFStringRef explanationText) {
  AlertStdCFStringAlertParamRec param{};
  GetStandardAlertDefaultParams(&param, kStdCFStringAlertVersionOne);
  DialogRef alert = nullptr;
  OSStatus status = CreateStandardAlert(alertType, errorText, explanationText, &param, &alert);
  if (status != noErr) return status;
  DialogItemIndex hit = 0;
  // The button hit is dropped; the caller learns only whether the alert ran.
  return RunStandardAlert(alert, nullptr, &hit);
}

SInt16 Common_MessageBoxEx(AlertType alertType, CFStringRef errorText, CFStringRef explanationText,
                           SInt16 buttonCount, SInt16 defaultNumber, CFStringRef defaultText,
                           CFStringRef cancelText, CFStringRef otherText, Boolean helpButton) {
  AlertStdCFStringAlertParamRec param{};
  GetStandardAlertDefaultParams(&param, kStdCFStringAlertVersionOne);
  // The cases fall through, so a count of 3 sets the other, cancel and default captions, and 2
  // sets the last two. Any count outside 1 to 3 leaves the toolkit's default parameters for all
  // captions.
  switch (buttonCount) {
    case 3:
      param.otherText = HasText(otherText) ? otherText : kAlertDefaultOtherText;
      [[fallthrough]];
    case 2:
      param.cancelText = HasText(cancelText) ? cancelText : kAlertDefaultCancelText;
      [[fallthrough]];
    case 1:
      if (HasText(defaultText)) param.defaultText = defaultText;
      break;
    default:
      break;
  }
  param.defaultButton = defaultNumber;
  // The cancel role is assigned only when there is a cancel caption and that button isn't already
  // the default one.
  if (param.cancelText != nullptr && defaultNumber != kAlertStdAlertCancelButton) {
    param.cancelButton = kAlertStdAlertCancelButton;
  }
  param.helpButton = helpButton;

  DialogRef alert = nullptr;
  if (CreateStandardAlert(alertType, errorText, explanationText, &param, &alert) != noErr) {
    // 0 is no button number, so it tells the caller that the alert couldn't be created or run.
    return 0;
  }
  DialogItemIndex hit = 0;
  if (RunStandardAlert(alert, nullptr, &hit) != noErr) return 0;
  return hit;
}
