// The hex text codec on CoreFoundation strings: a string's UTF-8 bytes to hex text and back,
// through the fixed 256-byte buffers that bound every credential text.
#pragma once

#include "platform/cf/cf-string.h"

// New string holding the hex text of the string's UTF-8 bytes (at most 255 bytes, so at most
// 510 digits); nothing when the string is missing, longer or not convertible.
CFStringRef VQCFStringEncode(CFStringRef string);

// New string made from the bytes that the hex text decodes to, as UTF-8; nothing when the text
// is missing, longer than 255 characters, not ASCII, or its bytes aren't valid UTF-8. The bytes
// count up to the first zero byte among them.
CFStringRef VQCFStringDecode(CFStringRef string);
