// Input-method text in the Security pane's fields: each committing update is cut to what the
// field can still hold, without half a double-byte character, and when the input method ends
// its run the committed text is cleaned by the field's predicate and cut to fit once more.
#include <cstring>
#include <vector>

#include "credentials/secure-zero.h"
#include "edit-field/edit-text-access.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/scoped-cf.h"
#include "platform/cf/system-script.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/event.h"
#include "platform/toolkit/script.h"
#include "security-pane/edit-events.h"

namespace {

constexpr OSStatus kPassOn = -9874;
constexpr ScriptCode kJapaneseScript = 1;
constexpr LangCode kJapaneseLanguage = 11;
constexpr unsigned char kYenSign = 0x5C;

// The encoding of a script's 8-bit text; the system script's for a script the platform lacks.
CFStringEncoding EncodingOf(SInt32 script) {
  const CFStringEncoding encoding = VQScriptTextEncoding(static_cast<ScriptCode>(script));
  return encoding == kCFStringEncodingInvalidId ? CFStringGetSystemEncoding() : encoding;
}

// The text as at most maxBytes bytes in the encoding. A character the encoding lacks counts as
// one byte ('?'), so that a text that cannot be converted is still measured by its length.
std::vector<UInt8> BytesIn(CFStringRef text, CFStringEncoding encoding, CFIndex maxBytes) {
  std::vector<UInt8> bytes(static_cast<size_t>(maxBytes));
  CFIndex used = 0;
  if (text) {
    CFStringGetBytes(text, CFRangeMake(0, CFStringGetLength(text)), encoding, '?', false,
                     bytes.data(), maxBytes, &used);
  }
  bytes.resize(static_cast<size_t>(used));
  return bytes;
}

ControlRef FieldOf(_MyCustomContextBlock* custom, SInt32* id) {
  ControlRef field = custom->focusControl ? custom->focusControl : custom->lastInputControl;
  ControlID controlID{0, 0};
  *id = field && GetControlID(field, &controlID) == noErr ? controlID.id : 0;
  return field;
}

// True for the keys a Japanese input method sends straight through in direct input: the yen
// sign, a digit or the ideographic space.
bool IsDirectInput(const unsigned char* text, size_t n) {
  if (n == 0) return false;
  if (text[0] == kYenSign || (text[0] >= '0' && text[0] <= '9')) return true;
  return n >= 2 && text[0] == 0x81 && text[1] == 0x40;
}

}  // namespace

OSStatus MyUpdateActiveInputArea(EventRef event, _MyCustomContextBlock* custom) {
  SInt32 fixLength = 0;
  const bool haveFix = GetEventParameter(event, kEventParamTextInputSendFixLen, typeLongInteger,
                                         nullptr, sizeof fixLength, nullptr, &fixLength) == noErr;
  if (custom->focusControl) custom->lastInputControl = custom->focusControl;
  if (!haveFix || fixLength == 0) return kPassOn;

  ScriptLanguageRecord language{VQGetSystemScript(), 0};
  GetEventParameter(event, kEventParamTextInputSendSLRec, typeIntlWritingCode, nullptr,
                    sizeof language, nullptr, &language);
  ByteCount size = 0;
  GetEventParameter(event, kEventParamTextInputSendText, typeChar, nullptr, 0, &size, nullptr);
  std::vector<unsigned char> text(size);
  if (size > 0 && GetEventParameter(event, kEventParamTextInputSendText, typeChar, nullptr, size,
                                    &size, text.data()) != noErr) {
    size = 0;
  }
  size_t n = std::min<size_t>(size, 256);

  SInt32 id = 0;
  ControlRef field = FieldOf(custom, &id);
  const SInt32 maxLength = GetEditTextMaxLength(id);
  if (maxLength != 0) {
    // The field's text with the input area in it, in the script of the input.
    vq::ScopedCF<CFStringRef> current;
    GetEditTextCFString(field, current.out());
    std::vector<UInt8> bytes = BytesIn(current.get(), EncodingOf(language.fScript), 254);
    const auto length = static_cast<SInt32>(bytes.size());
    VQSecureZero(bytes.data(), bytes.size());
    if (length > maxLength) {
      const auto excess = static_cast<size_t>(length - maxLength);
      n = excess > n ? 0 : n - excess;
    }
    auto* buffer = reinterpret_cast<Ptr>(text.data());
    if (n > 0 &&
        CharacterByteType(buffer, static_cast<SInt16>(n - 1), language.fScript) == smFirstByte) {
      --n;
    }
    fixLength = 0;
    for (size_t i = 0; i < n; ++i) {
      const SInt16 type = CharacterByteType(buffer, static_cast<SInt16>(i), language.fScript);
      if (type == smSingleByte || type == smLastByte) fixLength += 2;
    }
    SetEventParameter(event, kEventParamTextInputSendText, typeChar, n, text.data());
    SetEventParameter(event, kEventParamTextInputSendFixLen, typeLongInteger, sizeof fixLength,
                      &fixLength);
  }

  const bool direct = custom->inputEventCount == 0 && language.fScript == kJapaneseScript &&
                      language.fLanguage == kJapaneseLanguage && IsDirectInput(text.data(), n);
  VQSecureZero(text.data(), text.size());
  if (direct && n > 0) {
    custom->pendingFixLen = 0;
    custom->pendingTextLen = 0;
    custom->pendingScript = 0;
    return MyUnicodeForKeyEvent(event, field, custom);
  }
  custom->pendingFixLen = fixLength;
  custom->pendingTextLen = static_cast<SInt32>(n);
  custom->pendingScript = language.fScript;
  ++custom->inputEventCount;
  return kPassOn;
}

OSStatus MyShowHideBottomWindow(_MyCustomContextBlock* custom) {
  SInt32 id = 0;
  ControlRef field = FieldOf(custom, &id);
  if (custom->pendingFixLen > 0 && field) {
    const CFStringEncoding encoding = EncodingOf(custom->pendingScript);
    SInt16 start = 0;
    SInt16 end = 0;
    GetEditTextSelection(field, &start, &end);
    const auto committedStart = static_cast<SInt16>(start - custom->pendingFixLen / 2);
    SetEditTextSelection(field, committedStart, end);
    // The committed text is measured, cleaned and put back in the script it was committed in,
    // so that input in another script than the system's keeps its characters.
    vq::ScopedCF<CFStringRef> whole;
    vq::ScopedCF<CFStringRef> selected;
    GetEditTextCFString(field, whole.out());
    GetEditTextCurSelCFString(field, selected.out());
    std::vector<UInt8> all = BytesIn(whole.get(), encoding, 255);
    std::vector<UInt8> committed = BytesIn(selected.get(), encoding, 255);
    Str255 text;
    text[0] = static_cast<unsigned char>(committed.size());
    std::memcpy(text + 1, committed.data(), committed.size());
    const auto room = std::max<SInt32>(
        0, GetEditTextMaxLength(id) -
               (static_cast<SInt32>(all.size()) - static_cast<SInt32>(committed.size())));
    ValidateString(text, static_cast<SInt16>(custom->pendingScript), room,
                   GetFilterEditTextInputKey(id));
    vq::ScopedCF<CFStringRef> cleaned(
        CFStringCreateWithBytes(kCFAllocatorDefault, text + 1, text[0], encoding, false));
    if (cleaned) ReplaceEditTextCurSelCFString(field, cleaned.get());
    VQSecureZero(text, sizeof text);
    VQSecureZero(all.data(), all.size());
    VQSecureZero(committed.data(), committed.size());
  }
  custom->pendingFixLen = 0;
  custom->pendingTextLen = 0;
  custom->pendingScript = 0;
  custom->inputEventCount = 0;
  return kPassOn;
}
