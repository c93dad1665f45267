// Standard alerts. Nothing is shown and nothing blocks: running an alert records it in the
// process's alert log and answers with the button configured on the user's side
// (platform/toolkit/user-alerts.h).
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/toolkit/toolkit-types.h"
#include "platform/vq-api.h"

extern "C" {

// Fills param with the defaults of that version (only kStdCFStringAlertVersionOne): not movable,
// no help button, the standard OK caption for the default button, no cancel or other button,
// default button 1, no cancel button.
VQ_API OSStatus GetStandardAlertDefaultParams(AlertStdCFStringAlertParamPtr param, UInt32 version);
// A new alert of the type with the texts (explanation may be NULL) and parameters (NULL: the
// defaults). The texts are copied.
VQ_API OSStatus CreateStandardAlert(AlertType type, CFStringRef error, CFStringRef explanation,
                                    const AlertStdCFStringAlertParamRec* param,
                                    DialogRef* outAlert);
// Runs the alert "modally": records it, writes the number of the button pressed to outItemHit
// (may be NULL) and disposes of the alert. filter is never called.
VQ_API OSStatus RunStandardAlert(DialogRef alert, ModalFilterUPP filter,
                                 DialogItemIndex* outItemHit);

}  // extern "C"
