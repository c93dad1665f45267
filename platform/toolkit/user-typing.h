// The user's side of edit fields: focusing a field, typing as a keyboard does, editing keys,
// selecting, the clipboard, pasting, committing input-method text, and reading a field back.
// Every action goes through the events a real keyboard or input method causes, so the
// handlers, key filter and validation procedure of the field see it exactly as in a dialog.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/toolkit/toolkit-types.h"
#include "platform/vq-api.h"

namespace vq::toolkit {

// Clicks into an edit field: the focus goes to it (part kControlEditTextPart) and the caret to
// the end of its text. errCouldntSetFocus for a hidden or disabled field, paramErr for a
// control that is not an edit field.
VQ_API OSStatus FocusField(ControlRef field);
// The field that has the window's focus, or NULL.
VQ_API ControlRef FocusedField(WindowRef window);

// One key on the window's focused field. In order: the raw key-down event; for a command key
// (cmdKey among the modifiers) the process-command event of its command (v paste, c copy,
// x cut, a select all) and that command; otherwise the text-for-key event, the field's key
// filter, and the toolkit's own behaviour: a character is inserted in place of the selection,
// backspace and forward delete delete, the arrows, Home and End move the caret, Tab and
// Shift-Tab move the focus, Return, Enter and Escape do nothing. Each step runs only when the
// one before was passed on; the validation procedure runs after every change of the text.
// errNoKeyboardFocus without a focused field; errControlHiddenOrDisabled, nothing sent, when
// the field was disabled or hidden after it took the focus (only Tab then moves the focus on);
// the same holds for pasting and committing. charCode is an ASCII character or the code of an
// editing key (kBackspaceCharCode, ...).
VQ_API OSStatus PressKey(WindowRef window, UInt8 charCode, UInt32 modifiers = 0);
// Types text character by character (UTF-8; an invalid sequence is paramErr and nothing is
// typed). A control character of the text is its key (tab, backspace, return, ...).
VQ_API OSStatus TypeText(WindowRef window, std::string_view utf8);

// Selects the UTF-16 positions start..end of the field's text (pinned into the text), or all.
VQ_API OSStatus SelectText(ControlRef field, SInt16 start, SInt16 end);
VQ_API OSStatus SelectAllText(ControlRef field);

// Puts text (UTF-8) on the clipboard in place of what was there; paramErr for invalid UTF-8.
VQ_API OSStatus PutTextOnClipboard(std::string_view utf8);
// The clipboard's text as a paste would insert it, in UTF-8; nothing when it holds none.
std::optional<std::string> ClipboardText();
// Pastes into the focused field with the paste command (the Edit menu's Paste). Command-V is
// PressKey(window, 'v', cmdKey).
VQ_API OSStatus SendPasteCommand(WindowRef window);

// Commits text (UTF-8) into the focused field as an input method of the script does: an
// update-active-input-area event with nothing committed (fix length 0), after which the toolkit
// shows the text in the field as the selected input area; then one with the whole text
// committed (its fix length, script and language), after which the toolkit puts the committed
// text, as the handlers left it, in place of the input area and runs the validation procedure
// (a consumed commit removes the input area instead); then the bottom-line-window event that
// ends the run. errTextNotInScript when the text cannot be written in the script's encoding,
// or the field takes only Roman input and the script is another; paramErr for an unknown
// script.
VQ_API OSStatus CommitInlineInput(WindowRef window, std::string_view utf8, ScriptCode script,
                                  LangCode language);

// Sends the deactivate event to every control of the window, as when another window becomes
// the active one.
OSStatus DeactivateWindow(WindowRef window);

// The field's real text (UTF-8), a password field's too: for tests and for a host that must
// carry the text itself. Hosts show ShownText (user-readback.h) instead.
VQ_API std::string FieldText(ControlRef field);

}  // namespace vq::toolkit
