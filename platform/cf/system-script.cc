// The system script setting and the encodings of the scripts the platform knows.
#include "platform/cf/system-script.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// Holds one script setting for the whole process in an atomic that starts undecided. The first get
// settles it from the environment, while a set stores over whatever is there.
constexpr ScriptCode kRoman = 0;
constexpr ScriptCode kJapanese = 1;
constexpr ScriptCode kUnicode = 126;
constexpr ScriptCode kUndecided = -1;

std::atomic<ScriptCode>& Setting() {
  static std::atomic<ScriptCode> script{kUndecided};
  return script;
}

// The script the locale environment asks for, the way setlocale reads it.
ScriptCode ScriptOfEnvironment() {
  // An empty variable counts as unset: with LC_ALL and LC_CTYPE empty, LANG=ja_JP gives Japanese.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return std::strncmp(value, "ja", 2) == 0 ? kJapanese : kRoman;
  }
  return kRoman;
}

}  // namespace

ScriptCode VQGetSystemScript(void) {
  ScriptCode script = Setting().load();
  if (script == kUndecided) {
    ScriptCode expected = kUndecided;
    // Exchanges only while still undecided, so a script another thread stored meanwhile stands,
    // and the second load returns it.
    Setting().compare_exchange_strong(expected, ScriptOfEnvironment());
    script = Setting().load();
  }
  return script;
}

Boolean VQSetSystemScript(ScriptCode script) {
  // Unicode is refused here, though VQScriptTextEncoding has an encoding for it.
  if (script != kRoman && script != kJapanese) return false;
  Setting().store(script);
  return true;
}

CFStringEncoding VQScriptTextEncoding(ScriptCode script) {
  switch (script) {
    case kRoman:
      return kCFStringEncodingMacRoman;
    case kJapanese:
      return kCFStringEncodingMacJapanese;
    case kUnicode:
      return kCFStringEncodingUTF8;
    default:
      return kCFStringEncodingInvalidId;
  }
}
