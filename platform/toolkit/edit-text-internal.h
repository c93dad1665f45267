// Edit-field internals shared by the control data items, the keyboard, the clipboard and the
// input-method path: the text and selection operations every way of editing goes through.
#pragma once

#include <string>
#include <string_view>

#include "platform/cf/cf-string.h"
#include "platform/toolkit/toolkit-internal.h"

// Overwrites a string's characters with zeros (the compiler may not drop it) and empties it.
void VQWipe(std::u16string* text);
void VQWipe(std::string* text);

// The field's text as UTF-8 (for descriptions and the user's side).
std::string VQEditTextUtf8(const VQEditText& edit);
// The selected UTF-16 units.
std::u16string VQEditSelectedText(const VQEditText& edit);

// Replaces the whole text, wiping the old one; the caret goes to the end. False (nothing
// changed) when the text is longer than kVQMaxEditTextUnits.
bool VQEditSetText(VQEditText* edit, std::u16string_view text);
// Replaces the selection by units and puts the caret after them. False (nothing changed) when
// the result would be longer than kVQMaxEditTextUnits.
bool VQEditReplaceSelection(VQEditText* edit, std::u16string_view units);
// Stores a selection, each end pinned into the text, the end never before the start.
void VQEditSetSelection(VQEditText* edit, SInt32 start, SInt32 end);

// UTF-16 units from bytes in the machine's byte order (a trailing odd byte is ignored).
std::u16string VQUnitsOfBytes(const void* bytes, size_t size);

// The text in an 8-bit encoding, each character the encoding lacks written as '?', so that
// every character counts at least one byte.
std::string VQEncodeLossy(std::u16string_view text, CFStringEncoding encoding);

// Whether the field takes keys, pastes and input-method text: a field that was disabled or
// hidden while it had the focus keeps the focus but takes no input, as the user can no more
// reach it.
inline bool VQFieldTakesInput(const VQControl* field) {
  return VQIsEffectivelyEnabled(field) && VQIsEffectivelyVisible(field);
}

// Calls the field's validation procedure, as the toolkit does after a user's change of the
// text. The control may be gone afterwards (callers check VQIsLive).
void VQEditTextChanged(VQControl* control);
