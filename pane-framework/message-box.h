// Standard alerts shown by the panes.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/toolkit/toolkit-types.h"

// Runs a standard alert with the default buttons; the toolkit's status of running it.
OSStatus Common_MessageBox(AlertType alertType, CFStringRef errorText, CFStringRef explanationText);

// Runs a standard alert with up to three buttons; the number of the button pressed.
SInt16 Common_MessageBoxEx(AlertType alertType, CFStringRef errorText, CFStringRef explanationText,
                           SInt16 buttonCount, SInt16 defaultNumber, CFStringRef defaultText,
                           CFStringRef cancelText, CFStringRef otherText, Boolean helpButton);
