// The system script: the script whose 8-bit encoding the platform's 8-bit texts use (edit
// fields, the clipboard's plain text, CFStringGetSystemEncoding). Roman unless the process
// runs under a Japanese locale or is told otherwise.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/cf/cf-string.h"
#include "platform/vq-api.h"

extern "C" {

// The system script: 0 (Roman, Mac Roman text) or 1 (Japanese, Shift_JIS text). Decided at the
// first call from the locale environment (LC_ALL, else LC_CTYPE, else LANG; a value starting
// with "ja" means Japanese), unless VQSetSystemScript came first.
VQ_API ScriptCode VQGetSystemScript(void);
// Sets the system script; false (nothing changed) for a script other than 0 and 1.
VQ_API Boolean VQSetSystemScript(ScriptCode script);
// The 8-bit encoding of a script: Mac Roman for 0, Shift_JIS for 1, UTF-8 for the Unicode
// script 126; kCFStringEncodingInvalidId for any other.
VQ_API CFStringEncoding VQScriptTextEncoding(ScriptCode script);

}  // extern "C"
