// The event handler on every edit field of the Security pane: typed keys, the paste command,
// focus changes and text input are checked against the focused field's character set and
// maximum length; refused input is dropped without a beep.
#include "security-pane/edit-events.h"

#include "credentials/secure-zero.h"
#include "edit-field/edit-text-access.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/event.h"
#include "platform/toolkit/scrap.h"
#include "security-pane/security-hooks.h"

// MyInstallEditCtrlEventHandler passes the count 10 as a number of its own, so adding an event
// type means changing both. The last two types have no case in the handler and are passed on.
const EventTypeSpec editCtrlSpec[10] = {
    {kEventClassKeyboard, kEventRawKeyDown},
    {kEventClassKeyboard, kEventRawKeyRepeat},
    {kEventClassCommand, kEventCommandProcess},
    {kEventClassControl, kEventControlSetFocusPart},
    {kEventClassTextInput, kEventTextInputShowHideBottomWindow},
    {kEventClassTextInput, kEventTextInputUpdateActiveInputArea},
    {kEventClassTextInput, kEventTextInputUnicodeForKeyEvent},
    {kEventClassControl, kEventControlDeactivate},
    {kEventClassTextInput, kEventTextInputGetSelectedText},
    {kEventClassTextInput, kEventTextInputUnicodeText}};

namespace {

// 0 is noErr: the toolkit takes the event as handled and does nothing more with it. -9874 is
// eventNotHandledErr, which lets the default handling continue.
constexpr OSStatus kDrop = 0;
constexpr OSStatus kPassOn = -9874;
// A field holding this many bytes takes no key at all.
constexpr UInt8 kFullText = 254;

// The byte length of the field's text in its 8-bit encoding; false when it cannot be read.
bool TextBytes(ControlRef field, SInt32* length) {
  Str255 text;
  // The text comes back as a Pascal string, with its length in the first byte, so no length above
  // 255 can be reported.
  const OSStatus status = GetEditTextText(field, text);
  *length = text[0];
  // The field may hold a password, so the copy on the stack is wiped once its length is known.
  VQSecureZero(text, sizeof text);
  return status == noErr;
}

// The byte length of the field's selected text (0 when it cannot be read).
SInt32 SelectedBytes(ControlRef field) {
  Str255 text;
  text[0] = 0;
  const SInt32 length = GetEditTextCurSelText(field, text) == noErr ? text[0] : 0;
  VQSecureZero(text, sizeof text);
  return length;
}

// Gives 0 when there is no control or its id cannot be read.
SInt32 IDOf(ControlRef control) {
  ControlID id{0, 0};
  return control && GetControlID(control, &id) == noErr ? id.id : 0;
}

// A coarse first check on the raw key. Whether the character suits the field and fits its own
// maximum is decided later, in MyUnicodeForKeyEvent, once the key has become text.
OSStatus KeyDown(EventRef event, _MyCustomContextBlock* custom) {
  char c = 0;
  UInt32 modifiers = 0;
  GetEventParameter(event, kEventParamKeyMacCharCodes, typeChar, nullptr, sizeof c, nullptr, &c);
  GetEventParameter(event, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof modifiers, nullptr,
                    &modifiers);
  // Tested before the full-field check, so that Command-V is measured as a paste, which may
  // replace selected text, and not as one more key.
  if ((modifiers & cmdKey) && c == 'v') {
    return HandleEditCommandPasteEvent(event, custom->focusControl, custom);
  }
  // Keys that reach no recorded field are dropped: nothing could check them.
  if (!custom->focusControl) return kDrop;
  SInt32 length = 0;
  if (!TextBytes(custom->focusControl, &length)) return kPassOn;
  return length >= kFullText ? kDrop : kPassOn;
}

OSStatus ProcessCommand(EventRef event, _MyCustomContextBlock* custom) {
  HICommand command{};
  if (GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command,
                        nullptr, &command) != noErr) {
    return kPassOn;
  }
  // Paste from the menu takes the same check as Command-V; other commands are left to the toolkit.
  if (command.commandID != kHICommandPaste) return kPassOn;
  return HandleEditCommandPasteEvent(event, custom->focusControl, custom);
}

OSStatus SetFocusPart(EventRef event, _MyCustomContextBlock* custom) {
  ControlRef control = nullptr;
  ControlPartCode part = 0;
  if (GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof control,
                        nullptr, &control) != noErr ||
      GetEventParameter(event, kEventParamControlPart, typeControlPartCode, nullptr, sizeof part,
                        nullptr, &part) != noErr) {
    return kPassOn;
  }
  // Moving to the next or previous part counts as leaving, just like losing the focus altogether.
  const bool leaving =
      part == kControlFocusNoPart || part == kControlFocusNextPart || part == kControlFocusPrevPart;
  if (leaving && control == custom->focusControl) {
    custom->focusControl = nullptr;
    custom->focusID = 0;
    // Pastes are checked for length only, so characters the field does not accept can still be in
    // it. Cleaning the text on leaving removes them.
    MyEditTextValidator(control);
  } else {
    custom->focusControl = control;
    // The id is kept with the control because the paste check looks up the field's maximum by it.
    custom->focusID = IDOf(control);
  }
  // The handler only keeps its record; the toolkit still has to move the focus itself.
  return kPassOn;
}

}  // namespace

void MyInstallEditCtrlEventHandler(ControlRef control, _MyCustomContextBlock* custom) {
  if (!control) return;
  // The toolkit keeps the plain pointer to custom and hands it back with each event, so the record
  // must outlive the handler.
  InstallEventHandler(GetControlEventTarget(control), NewEventHandlerUPP(MyEditTextEventHandler),
                      10, editCtrlSpec, custom, nullptr);
  // The tag's data is the procedure pointer itself, hence the address and size of this local
  // variable.
  ControlEditTextValidationUPP validator = MyEditTextValidator;
  SetControlData(control, kControlEntireControl, kControlEditTextValidationProcTag,
                 sizeof validator, &validator);
}

OSStatus MyEditTextEventHandler(EventHandlerCallRef /*callRef*/, EventRef event, void* data) {
  auto* custom = static_cast<_MyCustomContextBlock*>(data);
  // Without a record there is no focused field to check against, so the event goes on unfiltered.
  if (!custom) return kPassOn;
  const UInt32 kind = GetEventKind(event);
  switch (GetEventClass(event)) {
    case kEventClassKeyboard:
      if (kind == kEventRawKeyDown || kind == kEventRawKeyRepeat) return KeyDown(event, custom);
      return kPassOn;
    case kEventClassCommand:
      return kind == kEventCommandProcess ? ProcessCommand(event, custom) : kPassOn;
    case kEventClassControl: {
      if (kind == kEventControlSetFocusPart) return SetFocusPart(event, custom);
      if (kind == kEventControlDeactivate) {
        ControlRef control = nullptr;
        if (GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr,
                              sizeof control, nullptr, &control) == noErr &&
            control && control == custom->focusControl) {
          // Only the field recorded as focused is redrawn, and the event still goes on to the
          // toolkit.
          Draw1Control(control);
        }
      }
      return kPassOn;
    }
    case kEventClassTextInput:
      switch (kind) {
        case kEventTextInputUnicodeForKeyEvent:
          if (!custom->focusControl) return kDrop;
          return MyUnicodeForKeyEvent(event, custom->focusControl, custom);
        case kEventTextInputUpdateActiveInputArea:
          return MyUpdateActiveInputArea(event, custom);
        case kEventTextInputShowHideBottomWindow:
          return MyShowHideBottomWindow(custom);
        default:
          return kPassOn;
      }
    default:
      return kPassOn;
  }
}

OSStatus MyUnicodeForKeyEvent(EventRef event, ControlRef control,
                              _MyCustomContextBlock* /*custom*/) {
  unsigned char text[256];
  ByteCount n = 0;
  if (GetEventParameter(event, kEventParamTextInputSendText, typeChar, nullptr, sizeof text, &n,
                        text) != noErr ||
      n == 0) {
    return kPassOn;
  }
  const SInt32 id = IDOf(control);
  // Saved before the buffer is wiped. The character is signed, as the filters expect: byte 0xE9
  // arrives as -23.
  const auto first = static_cast<SInt8>(text[0]);
  VQSecureZero(text, sizeof text);
  if (n == 1) {
    // Keys that SpecialKeyFilter accepts skip both the character and the length test below.
    if (SpecialKeyFilter(first)) return kPassOn;
    if (!FilterEditTextInputKey(id, first)) return kDrop;
  } else if (GetEditTextType(id) == EditTypeAscii || GetEditTextType(id) == EditTypeAlphaNumeric ||
             GetEditTextType(id) == EditTypeNumeric) {
    return kDrop;  // only wide-character fields take multi-byte characters
  }
  SInt32 length = 0;
  TextBytes(control, &length);
  // Typing replaces the selection, so its bytes are taken off first: 10 bytes with 4 selected and
  // 1 typed make 7. Reaching the maximum exactly is allowed. Lengths are bytes, not characters, so
  // a multi-byte character uses up more of the limit.
  const SInt32 after = length - SelectedBytes(control) + static_cast<SInt32>(n);
  return after > GetEditTextMaxLength(id) ? kDrop : kPassOn;
}

// Works from the focus record, not from its control argument, and judges the length alone;
// MyEditTextValidator deals with the characters.
OSStatus HandleEditCommandPasteEvent(EventRef /*event*/, ControlRef /*control*/,
                                     _MyCustomContextBlock* custom) {
  ScrapRef scrap = nullptr;
  if (GetCurrentScrap(&scrap) != noErr) return kDrop;
  Size pasted = 0;
  // Only the size is asked for, so the clipboard's text is never copied here. With no plain text
  // there is nothing to measure, and the toolkit decides.
  if (GetScrapFlavorSize(scrap, kScrapFlavorTypeText, &pasted) != noErr) return kPassOn;
  SInt32 length = 0;
  if (!TextBytes(custom->focusControl, &length)) return kDrop;
  // The same sum as for typing: 6 bytes with 3 selected and 8 pasted make 11, which is refused if
  // the field's maximum is 10. A paste that is too long is dropped whole, not cut to fit.
  const SInt32 after = length - SelectedBytes(custom->focusControl) + static_cast<SInt32>(pasted);
  return after <= GetEditTextMaxLength(custom->focusID) ? kPassOn : kDrop;
}
