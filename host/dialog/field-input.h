// Acting on a Security field as its user does, for every front of the dialog (the command line
// and the web page): finding the field by its name, putting the focus into it, then typing,
// pasting, committing an input method's text, clearing it or pressing an editing key, each
// through the toolkit's own keyboard and clipboard path, so that the pane's key filters and
// length checks see what a user's keyboard would give them.
#pragma once

#include <string>

#include "platform/toolkit/toolkit-types.h"

namespace vq::host {

// The Security field of that name (secureKey, userName, ...) in window, or null.
ControlRef SecurityFieldIn(WindowRef window, const std::string& name);

// How the focus comes into a field: with the caret after its text (as a click at its end, for
// a text added to what the field holds), or kept where it is when the field has the focus
// already (a user typing on).
enum class FocusCaret { kAtEnd, kKept };

// Puts the keyboard focus into field; errCouldntSetFocus when the field is greyed out.
OSStatus FocusForInput(WindowRef window, ControlRef field, FocusCaret caret);

// One thing done in the focused field.
struct FieldStroke {
  enum class Kind { kType, kPaste, kCommitJapanese, kClear, kKey } kind = Kind::kType;
  std::string text;      // typed, pasted or committed (UTF-8)
  UInt8 key = 0;         // kKey: the key's character code
  UInt32 modifiers = 0;  // kKey: shiftKey and the like
};

// Makes the stroke in window's focused field (field, for kClear). paramErr when the text is not
// UTF-8; errTextNotInScript when a committed text is not Japanese or the field takes no Japanese
// input.
OSStatus MakeStroke(WindowRef window, ControlRef field, const FieldStroke& stroke);

}  // namespace vq::host
