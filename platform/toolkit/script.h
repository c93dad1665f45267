// Script services: the byte types of 8-bit text in a script, the language of text input, and
// the system beep.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/toolkit/toolkit-types.h"
#include "platform/vq-api.h"

extern "C" {

// What the byte at textOffset of textBuf is in the script: smSingleByte, smFirstByte,
// smMiddleByte or smLastByte. Roman (0): every byte is a character of its own. Japanese (1,
// Shift_JIS): 0x81-0x9F and 0xE0-0xFC start a double-byte character whose next byte ends it;
// the text is read from textBuf on, so textBuf must be the start of the text (or of a
// character). Unicode (126, UTF-8 text) and every other script: every byte counts as a
// character of its own, so that callers judge each byte of a UTF-8 sequence by itself.
VQ_API SInt16 CharacterByteType(Ptr textBuf, SInt16 textOffset, ScriptCode script);
// The language of keyboard input: Japanese (11) under the Japanese system script, else
// English (0).
OSStatus GetTextServiceLanguage(LangCode* outLanguage);
// Sounds the system beep (duration in ticks); nothing is heard, the beep is recorded on the
// user's side (vq::toolkit::Beeps).
VQ_API void SysBeep(SInt16 duration);

}  // extern "C"
