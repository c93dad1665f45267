// The user's side of edit fields: focusing, selecting, the clipboard, the paste command,
// deactivating a window and reading a field back.
#include "platform/toolkit/user-typing.h"

#include "platform/cf/string-encoding.h"
#include "platform/toolkit/edit-commands-internal.h"
#include "platform/toolkit/edit-text-internal.h"
#include "platform/toolkit/event-internal.h"
#include "platform/toolkit/focus.h"
#include "platform/toolkit/scrap-internal.h"

namespace vq::toolkit {

OSStatus FocusField(ControlRef field) {
  if (!VQIsLive(field) || !field->edit || !field->owner) return paramErr;
  const OSStatus status = SetKeyboardFocus(field->owner, field, kControlEditTextPart);
  if (status != noErr) return status;
  // The field may be gone once the focus has changed, so it is checked again before its text is
  // touched; the call still reports noErr.
  if (VQIsLive(field)) {
    const auto end = static_cast<SInt32>(field->edit->text.size());
    // Equal start and end make a caret, not a range: for "abc" both are 3.
    VQEditSetSelection(field->edit.get(), end, end);
  }
  return noErr;
}

ControlRef FocusedField(WindowRef window) {
  return VQIsLive(window) ? window->focus : nullptr;
}

OSStatus SelectText(ControlRef field, SInt16 start, SInt16 end) {
  if (!VQIsLive(field) || !field->edit) return paramErr;
  VQEditSetSelection(field->edit.get(), start, end);
  return noErr;
}

OSStatus SelectAllText(ControlRef field) {
  if (!VQIsLive(field) || !field->edit) return paramErr;
  // The length is passed as SInt32, so this is not bound by the 32767 limit of SelectText's SInt16
  // positions.
  VQEditSetSelection(field->edit.get(), 0, static_cast<SInt32>(field->edit->text.size()));
  return noErr;
}

OSStatus PutTextOnClipboard(std::string_view utf8) {
  std::optional<std::u16string> text = vq::cf::Decode(utf8, kCFStringEncodingUTF8);
  if (!text) return paramErr;
  VQPutTextOnScrap(*text);
  // The decoded copy is wiped only after the scrap has been given the text, since the scrap call
  // reads from it.
  VQWipe(&*text);
  return noErr;
}

std::optional<std::string> ClipboardText() {
  std::optional<std::u16string> text = VQTextOnScrap();
  if (!text) return std::nullopt;
  // The text is wrapped in an edit record so that it goes through the same UTF-8 conversion as
  // FieldText.
  VQEditText holder;
  holder.text = std::move(*text);
  return VQEditTextUtf8(holder);
}

OSStatus SendPasteCommand(WindowRef window) {
  if (!VQIsLive(window)) return paramErr;
  if (!window->focus) return errNoKeyboardFocus;
  if (!VQFieldTakesInput(window->focus)) return errControlHiddenOrDisabled;
  // The command's outcome is not passed back: noErr means that the paste was sent, not that the
  // text changed.
  VQProcessEditCommand(window->focus, kHICommandPaste);
  return noErr;
}

namespace {

void SendDeactivate(VQControl* control) {
  VQEvent event;
  event.eventClass = kEventClassControl;
  event.eventKind = kEventControlDeactivate;
  VQSetEventParameter(&event, kEventParamDirectObject, typeControlRef, control);
  VQSendEventToTarget(&control->target, &event);
}

// Appends depth first, each parent before its children, and leaves out the starting control: a
// root holding A (with child A1) and B gives A, A1, B.
void CollectControls(VQControl* control, std::vector<VQControl*>* out) {
  for (auto& child : control->children) {
    out->push_back(child.get());
    CollectControls(child.get(), out);
  }
}

}  // namespace

OSStatus DeactivateWindow(WindowRef window) {
  if (!VQIsLive(window)) return paramErr;
  // The controls are listed first: a handler may change the window while it runs.
  std::vector<VQControl*> controls;
  CollectControls(window->root.get(), &controls);
  for (VQControl* control : controls) {
    // The list holds plain pointers, so one whose control an earlier handler disposed is skipped.
    // Controls added during the run get no event.
    if (VQIsLive(control)) SendDeactivate(control);
  }
  return noErr;
}

std::string FieldText(ControlRef field) {
  if (!VQIsLive(field) || !field->edit) return std::string();
  return VQEditTextUtf8(*field->edit);
}

}  // namespace vq::toolkit
