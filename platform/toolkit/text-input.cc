// Input-method text: a commit into the focused field as the update-active-input-area event,
// the toolkit inserting the committed text, and the bottom-line-window event ending the run.
#include <cstring>
#include <optional>

#include "bytes/wipe.h"
#include "platform/cf/string-encoding.h"
#include "platform/cf/system-script.h"
#include "platform/toolkit/edit-text-internal.h"
#include "platform/toolkit/event-internal.h"
#include "platform/toolkit/event.h"
#include "platform/toolkit/user-typing.h"

namespace {

// An update-active-input-area event for text with fixLength bytes (UTF-16) committed.
VQEvent UpdateEvent(const std::u16string& text, SInt32 fixLength, ScriptCode script,
                    LangCode language) {
  VQEvent event;
  event.eventClass = kEventClassTextInput;
  event.eventKind = kEventTextInputUpdateActiveInputArea;
  SetEventParameter(&event, kEventParamTextInputSendText, typeUnicodeText,
                    text.size() * sizeof(char16_t), text.data());
  VQSetEventParameter(&event, kEventParamTextInputSendFixLen, typeLongInteger, fixLength);
  VQSetEventParameter(&event, kEventParamTextInputSendSLRec, typeIntlWritingCode,
                      ScriptLanguageRecord{script, language});
  return event;
}

// Zeroes the event's parameters, which carried what the user typed.
void Wipe(VQEvent* event) {
  for (auto& [name, parameter] : event->parameters) {
    std::memset(parameter.bytes.data(), 0, parameter.bytes.size());
  }
}

// The committed text: the first fix-length bytes (UTF-16, two per unit) of the event's text.
std::optional<std::u16string> CommittedText(const VQEvent& event, CFStringEncoding encoding) {
  std::optional<std::u16string> text = VQEventText(event, encoding);
  if (!text) return std::nullopt;
  SInt32 fixLength = 0;
  ByteCount size = 0;
  if (GetEventParameter(const_cast<VQEvent*>(&event), kEventParamTextInputSendFixLen,
                        typeLongInteger, nullptr, sizeof fixLength, &size, &fixLength) != noErr) {
    return std::nullopt;
  }
  const size_t units = fixLength > 0 ? static_cast<size_t>(fixLength) / 2 : 0;
  if (units < text->size()) text->resize(units);
  return text;
}

}  // namespace

namespace vq::toolkit {

OSStatus CommitInlineInput(WindowRef window, std::string_view utf8, ScriptCode script,
                           LangCode language) {
  if (!VQIsLive(window)) return paramErr;
  const CFStringEncoding encoding = VQScriptTextEncoding(script);
  if (encoding == kCFStringEncodingInvalidId || script == smUnicodeScript) return paramErr;
  std::optional<std::u16string> text = vq::cf::Decode(utf8, kCFStringEncodingUTF8);
  if (!text) return paramErr;
  VQControl* field = window->focus;
  if (!field) return errNoKeyboardFocus;
  if (!VQFieldTakesInput(field)) return errControlHiddenOrDisabled;
  // An input method writes only what its script has, and a field that requires the Roman
  // script takes no input method of another. The encoded bytes (the text may be a password)
  // are only looked at, and wiped.
  std::string encoded;
  const bool in_script = vq::cf::Encode(*text, encoding, &encoded);
  vq::bytes::WipeBytes(encoded.data(), encoded.size());
  if (!in_script ||
      (field->edit->keyScript == kControlKeyScriptBehaviorRequiresRoman && script != smRoman)) {
    return errTextNotInScript;
  }

  // While composing, the input method shows its text in the field as the inline input area,
  // selected; the commit then replaces that area with the committed text.
  VQEvent composing = UpdateEvent(*text, 0, script, language);
  bool areaShown = false;
  if (VQSendEventToTarget(&field->target, &composing) == eventNotHandledErr && VQIsLive(field)) {
    std::optional<std::u16string> shown = VQEventText(composing, encoding);
    if (shown) {
      const SInt16 areaStart = field->edit->selStart;
      if (VQEditReplaceSelection(field->edit.get(), *shown)) {
        areaShown = true;
        VQEditSetSelection(field->edit.get(), areaStart,
                           areaStart + static_cast<SInt32>(shown->size()));
      }
      VQWipe(&*shown);
    }
  }
  Wipe(&composing);
  if (!VQIsLive(field)) return noErr;

  VQEvent update =
      UpdateEvent(*text, static_cast<SInt32>(text->size() * sizeof(char16_t)), script, language);
  VQWipe(&*text);
  if (VQSendEventToTarget(&field->target, &update) == eventNotHandledErr) {
    if (VQIsLive(field)) {
      std::optional<std::u16string> committed = CommittedText(update, encoding);
      if (committed && VQEditReplaceSelection(field->edit.get(), *committed)) {
        VQEditTextChanged(field);
      }
      if (committed) VQWipe(&*committed);
    }
  } else if (areaShown && VQIsLive(field)) {
    // A consumed commit is dropped: the input area the toolkit showed goes with it. When a
    // handler took the composing text as well, no area was shown and the selection is the
    // user's own, which stays.
    VQEditReplaceSelection(field->edit.get(), u"");
  }
  Wipe(&update);

  // The run of input ends: the input method hides its bottom-line window.
  VQControl* target = VQIsLive(window) ? window->focus : nullptr;
  if (target) {
    VQEvent end;
    end.eventClass = kEventClassTextInput;
    end.eventKind = kEventTextInputShowHideBottomWindow;
    VQSetEventParameter(&end, kEventParamTextInputSendShowHide, typeBoolean, Boolean{0});
    VQSendEventToTarget(&target->target, &end);
  }
  return noErr;
}

}  // namespace vq::toolkit
