// Script services: Shift_JIS byte classification, the input language and the recorded beep.
#include "platform/toolkit/script.h"

#include <vector>

#include "platform/cf/system-script.h"
#include "platform/toolkit/user-system.h"

namespace {

bool IsShiftJisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::vector<SInt16>& BeepLog() {
  static std::vector<SInt16>* log = new std::vector<SInt16>;
  return *log;
}

}  // namespace

SInt16 CharacterByteType(Ptr textBuf, SInt16 textOffset, ScriptCode script) {
  if (!textBuf || textOffset < 0 || script != smJapanese) return smSingleByte;
  const auto* bytes = reinterpret_cast<const unsigned char*>(textBuf);
  // Walk whole characters up to the offset: either one starts there, or the offset is the
  // second byte of a double-byte character that starts just before it.
  SInt32 i = 0;
  while (i < textOffset) i += IsShiftJisLeadByte(bytes[i]) ? 2 : 1;
  if (i > textOffset) return smLastByte;
  return IsShiftJisLeadByte(bytes[textOffset]) ? smFirstByte : smSingleByte;
}

OSStatus GetTextServiceLanguage(LangCode* outLanguage) {
  if (!outLanguage) return paramErr;
  *outLanguage = VQGetSystemScript() == smJapanese ? langJapanese : langEnglish;
  return noErr;
}

void SysBeep(SInt16 duration) {
  BeepLog().push_back(duration);
}

namespace vq::toolkit {

const std::vector<SInt16>& Beeps() {
  return BeepLog();
}

void ClearBeeps() {
  BeepLog().clear();
}

}  // namespace vq::toolkit
