// The system's answers to Gestalt selectors; only the system version ('sysv') is known. The
// user's side can change it (platform/toolkit/user-system.h).
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/toolkit/toolkit-types.h"
#include "platform/vq-api.h"

extern "C" {

// 'sysv': the system version as 0xMMmb (10.4.0 = 0x1040); gestaltUndefSelectorErr for any
// other selector, or when the user's side made the version unavailable.
VQ_API OSErr Gestalt(OSType selector, SInt32* response);

}  // extern "C"
