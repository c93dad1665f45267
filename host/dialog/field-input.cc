// The Security field actions of every front of the dialog, through the toolkit's user calls.
#include "host/dialog/field-input.h"

#include "host/core/security-fields.h"
#include "platform/toolkit/toolkit.h"
#include "platform/toolkit/user-typing.h"

namespace vq::host {

// Finds a Security field by name, focuses it and plays single input strokes into it. Apart from
// clearing, which first selects the given field's text, strokes go to the window and not to a
// field, so FocusForInput has to succeed before MakeStroke.
ControlRef SecurityFieldIn(WindowRef window, const std::string& name) {
  const std::optional<SInt32> id = SecurityFieldID(name);
  if (!id || window == nullptr) return nullptr;
  const ControlID controlID{kSecurityFieldSignature, *id};
  ControlRef field = nullptr;
  return GetControlByID(window, &controlID, &field) == 0 ? field : nullptr;
}

OSStatus FocusForInput(WindowRef window, ControlRef field, FocusCaret caret) {
  // Only a field that already has the focus is left alone, which keeps its caret; otherwise
  // FocusField runs even for kKept.
  if (caret == FocusCaret::kKept && vq::toolkit::FocusedField(window) == field) return noErr;
  return vq::toolkit::FocusField(field);
}

OSStatus MakeStroke(WindowRef window, ControlRef field, const FieldStroke& stroke) {
  switch (stroke.kind) {
    case FieldStroke::Kind::kType:
      return vq::toolkit::TypeText(window, stroke.text);
    case FieldStroke::Kind::kPaste: {
      const OSStatus status = vq::toolkit::PutTextOnClipboard(stroke.text);
      // Pasting replaces the clipboard's contents; if that fails, Command-V is not pressed, so
      // older contents are not pasted.
      return status != noErr ? status : vq::toolkit::PressKey(window, 'v', cmdKey);
    }
    case FieldStroke::Kind::kCommitJapanese:
      return vq::toolkit::CommitInlineInput(window, stroke.text, smJapanese, langJapanese);
    case FieldStroke::Kind::kClear: {
      // Without the selection, the backspace would not remove the whole text.
      const OSStatus status = vq::toolkit::SelectAllText(field);
      return status != noErr ? status : vq::toolkit::PressKey(window, kBackspaceCharCode);
    }
    case FieldStroke::Kind::kKey:
      return vq::toolkit::PressKey(window, stroke.key, stroke.modifiers);
  }
  return paramErr;
}

}  // namespace vq::host
