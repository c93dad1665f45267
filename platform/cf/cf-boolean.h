// The two immortal boolean objects.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/vq-api.h"

extern "C" {

VQ_API extern const CFBooleanRef kCFBooleanTrue;
VQ_API extern const CFBooleanRef kCFBooleanFalse;

CFTypeID CFBooleanGetTypeID(void);
Boolean CFBooleanGetValue(CFBooleanRef boolean);

}  // extern "C"
