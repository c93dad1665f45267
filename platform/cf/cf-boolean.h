// The two immortal boolean objects.
#pragma once

#include "platform/cf/cf-base.h"

extern "C" {

extern const CFBooleanRef kCFBooleanTrue;
extern const CFBooleanRef kCFBooleanFalse;

CFTypeID CFBooleanGetTypeID(void);
Boolean CFBooleanGetValue(CFBooleanRef boolean);

}  // extern "C"
