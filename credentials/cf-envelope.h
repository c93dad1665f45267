// The password envelope on CoreFoundation strings, and the Security plug-in's hand-over of its
// bundle, whose Resources folder may hold a key-material file.
#pragma once

#include <cstdint>

#include "credentials/key-material-setting.h"
#include "platform/cf/cf-bundle.h"
#include "platform/cf/cf-string.h"

// New string holding the envelope of the text's UTF-8 bytes under the selector pair (each taken
// as unsigned, so -1 selects the end row); nothing when the text is missing or not convertible,
// its UTF-8 form is longer than 127 bytes, or the key-material setting is refused.
CFStringRef VQCFStringEncodeWithEncrypt(CFStringRef text, int32_t first, int32_t second);

// New string holding the password that the envelope holds under the selector pair, up to its
// first "+"; nothing when the envelope is missing, longer than 255 characters or not ASCII, its
// fill is impossible, the password isn't valid UTF-8, or the key-material setting is refused.
CFStringRef VQCFStringDecodeWithDecrypt(CFStringRef envelope, int32_t first, int32_t second);

// Resolves the key-material setting with the Resources folder of bundle (nullptr: none).
VQKeyMaterialSource VQKeyMaterialConfigureForBundle(CFBundleRef bundle);
