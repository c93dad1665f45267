// Keys on the focused edit field: the raw key event, commands, the text-for-key event, the key
// filter and the toolkit's own editing, each step only when the one before passed the key on.
#include <cctype>
#include <cstring>
#include <optional>

#include "platform/cf/string-encoding.h"
#include "platform/cf/system-script.h"
#include "platform/toolkit/edit-commands-internal.h"
#include "platform/toolkit/edit-text-internal.h"
#include "platform/toolkit/event-internal.h"
#include "platform/toolkit/event.h"
#include "platform/toolkit/focus.h"
#include "platform/toolkit/script.h"
#include "platform/toolkit/user-typing.h"

namespace {

// One key as the keyboard delivers it. Its character may be one of a password's, so it is wiped
// when the stroke goes.
struct KeyStroke {
  UInt8 charCode = 0;  // the key's character byte (the first of a multi-byte character)
  UInt32 keyCode = 0;  // the virtual key code
  UInt32 modifiers = 0;
  std::u16string text;  // what the key stands for
  ~KeyStroke() { VQWipe(&text); }
};

// Wipes typed text on every way out of the typing, a window gone mid-way among them.
class WipedText {
 public:
  explicit WipedText(std::u16string* text) : text_(text) {}
  ~WipedText() { VQWipe(text_); }
  WipedText(const WipedText&) = delete;
  WipedText& operator=(const WipedText&) = delete;

 private:
  std::u16string* text_;
};

// Virtual key codes of the editing keys; other keys report 0.
UInt32 KeyCodeOf(UInt8 charCode) {
  switch (charCode) {
    case kReturnCharCode:
      return 36;
    case kTabCharCode:
      return 48;
    case kBackspaceCharCode:
      return 51;
    case kEscapeCharCode:
      return 53;
    case kEnterCharCode:
      return 76;
    case kHomeCharCode:
      return 115;
    case kDeleteCharCode:
      return 117;
    case kEndCharCode:
      return 119;
    case kLeftArrowCharCode:
      return 123;
    case kRightArrowCharCode:
      return 124;
    case kDownArrowCharCode:
      return 125;
    case kUpArrowCharCode:
      return 126;
    default:
      return 0;
  }
}

// The command a command key stands for, or 0.
UInt32 CommandOfKey(UInt8 charCode) {
  switch (std::tolower(charCode)) {
    case 'v':
      return kHICommandPaste;
    case 'c':
      return kHICommandCopy;
    case 'x':
      return kHICommandCut;
    case 'a':
      return kHICommandSelectAll;
    default:
      return 0;
  }
}

// The UTF-16 units of the character before (after) the caret, a surrogate pair being one.
size_t UnitsBefore(const std::u16string& text, size_t caret) {
  if (caret >= 2 && text[caret - 1] >= 0xDC00 && text[caret - 1] <= 0xDFFF &&
      text[caret - 2] >= 0xD800 && text[caret - 2] <= 0xDBFF) {
    return 2;
  }
  return caret > 0 ? 1 : 0;
}
size_t UnitsAfter(const std::u16string& text, size_t caret) {
  if (caret + 1 < text.size() && text[caret] >= 0xD800 && text[caret] <= 0xDBFF &&
      text[caret + 1] >= 0xDC00 && text[caret + 1] <= 0xDFFF) {
    return 2;
  }
  return caret < text.size() ? 1 : 0;
}

// The toolkit's own behaviour for a key that everything before passed on. True when the text
// changed.
bool EditForKey(VQWindow* window, VQControl* field, const KeyStroke& key, const VQEvent& event) {
  VQEditText& edit = *field->edit;
  const auto start = static_cast<size_t>(edit.selStart);
  const auto end = static_cast<size_t>(edit.selEnd);
  const auto length = static_cast<SInt32>(edit.text.size());
  switch (key.charCode) {
    case kTabCharCode:
      if (key.modifiers & shiftKey) {
        ReverseKeyboardFocus(window);
      } else {
        AdvanceKeyboardFocus(window);
      }
      return false;
    case kReturnCharCode:
    case kEnterCharCode:
    case kEscapeCharCode:
    case kFunctionKeyCharCode:
    case kHelpCharCode:
    case kPageUpCharCode:
    case kPageDownCharCode:
      return false;
    case kBackspaceCharCode:
      if (start == end) {
        const size_t units = UnitsBefore(edit.text, start);
        if (units == 0) return false;
        VQEditSetSelection(&edit, static_cast<SInt32>(start - units), static_cast<SInt32>(start));
      }
      return VQEditReplaceSelection(&edit, u"");
    case kDeleteCharCode:
      if (start == end) {
        const size_t units = UnitsAfter(edit.text, start);
        if (units == 0) return false;
        VQEditSetSelection(&edit, static_cast<SInt32>(start), static_cast<SInt32>(start + units));
      }
      return VQEditReplaceSelection(&edit, u"");
    case kLeftArrowCharCode: {
      const size_t caret = start != end ? start : start - UnitsBefore(edit.text, start);
      VQEditSetSelection(&edit, static_cast<SInt32>(caret), static_cast<SInt32>(caret));
      return false;
    }
    case kRightArrowCharCode: {
      const size_t caret = start != end ? end : end + UnitsAfter(edit.text, end);
      VQEditSetSelection(&edit, static_cast<SInt32>(caret), static_cast<SInt32>(caret));
      return false;
    }
    case kUpArrowCharCode:
    case kHomeCharCode:
      VQEditSetSelection(&edit, 0, 0);
      return false;
    case kDownArrowCharCode:
    case kEndCharCode:
      VQEditSetSelection(&edit, length, length);
      return false;
    default:
      break;
  }
  // The key's text as the handlers left it; 8-bit text is in the system script.
  std::optional<std::u16string> text = VQEventText(event, CFStringGetSystemEncoding());
  if (!text || text->empty()) return false;
  return VQEditReplaceSelection(&edit, *text);
}

// Delivers one key to the window's focused field.
OSStatus DeliverKey(VQWindow* window, const KeyStroke& key) {
  VQControl* field = window->focus;
  if (!field) return errNoKeyboardFocus;
  if (!VQFieldTakesInput(field)) {
    // The field cannot be reached, but Tab still moves the focus out of it.
    if (key.charCode != kTabCharCode) return errControlHiddenOrDisabled;
    return (key.modifiers & shiftKey) ? ReverseKeyboardFocus(window) : AdvanceKeyboardFocus(window);
  }

  VQEvent raw;
  raw.eventClass = kEventClassKeyboard;
  raw.eventKind = kEventRawKeyDown;
  VQSetEventParameter(&raw, kEventParamKeyMacCharCodes, typeChar, key.charCode);
  VQSetEventParameter(&raw, kEventParamKeyCode, typeUInt32, key.keyCode);
  VQSetEventParameter(&raw, kEventParamKeyModifiers, typeUInt32, key.modifiers);
  if (VQSendEventToTarget(&field->target, &raw) != eventNotHandledErr) return noErr;
  if (!VQIsLive(field)) return noErr;

  if (key.modifiers & cmdKey) {
    const UInt32 command = CommandOfKey(key.charCode);
    if (command != 0) VQProcessEditCommand(field, command);
    return noErr;
  }

  VQEvent text;
  text.eventClass = kEventClassTextInput;
  text.eventKind = kEventTextInputUnicodeForKeyEvent;
  SetEventParameter(&text, kEventParamTextInputSendText, typeUnicodeText,
                    key.text.size() * sizeof(char16_t), key.text.data());
  LangCode language = langEnglish;
  GetTextServiceLanguage(&language);
  VQSetEventParameter(&text, kEventParamTextInputSendSLRec, typeIntlWritingCode,
                      ScriptLanguageRecord{VQGetSystemScript(), language});
  if (VQSendEventToTarget(&field->target, &text) != eventNotHandledErr) return noErr;
  if (!VQIsLive(field)) return noErr;

  if (ControlKeyFilterUPP filter = field->edit->keyFilter) {
    SInt16 keyCode = static_cast<SInt16>(key.keyCode);
    SInt16 charCode = key.charCode;
    EventModifiers modifiers = static_cast<EventModifiers>(key.modifiers);
    if (filter(field, &keyCode, &charCode, &modifiers) == kControlKeyFilterBlockKey) return noErr;
    if (!VQIsLive(field)) return noErr;
  }
  if (EditForKey(window, field, key, text)) VQEditTextChanged(field);
  return noErr;
}

KeyStroke StrokeFor(char32_t c, UInt32 modifiers) {
  KeyStroke key;
  key.modifiers = modifiers;
  std::string utf16;
  vq::cf::EncodeCodePoint(c, kCFStringEncodingUTF16, &utf16);
  key.text.assign(reinterpret_cast<const char16_t*>(utf16.data()), utf16.size() / 2);
  VQWipe(&utf16);
  if (c < 0x20 || c == 0x7F) {
    key.charCode = static_cast<UInt8>(c);
  } else {
    // The key's character byte is the first byte of the character in the system script's
    // encoding ('?' for a character the script lacks).
    std::string bytes = VQEncodeLossy(key.text, CFStringGetSystemEncoding());
    key.charCode = static_cast<UInt8>(bytes.empty() ? '?' : bytes[0]);
    VQWipe(&bytes);
  }
  key.keyCode = KeyCodeOf(key.charCode);
  return key;
}

}  // namespace

namespace vq::toolkit {

OSStatus PressKey(WindowRef window, UInt8 charCode, UInt32 modifiers) {
  if (!VQIsLive(window)) return paramErr;
  return DeliverKey(window, StrokeFor(charCode, modifiers));
}

OSStatus TypeText(WindowRef window, std::string_view utf8) {
  if (!VQIsLive(window)) return paramErr;
  std::optional<std::u16string> text = vq::cf::Decode(utf8, kCFStringEncodingUTF8);
  if (!text) return paramErr;
  const WipedText wiped(&*text);
  if (!window->focus) return errNoKeyboardFocus;
  for (size_t i = 0; i < text->size();) {
    size_t units = 1;
    const char32_t c = vq::cf::CodePointAt(*text, i, &units);
    i += units;
    if (!VQIsLive(window)) return noErr;
    const OSStatus status = DeliverKey(window, StrokeFor(c, 0));
    if (status != noErr) return status;
  }
  return noErr;
}

}  // namespace vq::toolkit
