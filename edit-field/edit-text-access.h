// Reading and writing a single-line edit field of the dialog toolkit: its text as a
// length-prefixed string (bytes in the system script's encoding) or as a CFString, its
// password text, its selection, the selected text and whether it is empty. Every function
// takes the control first and returns the toolkit's status: 0, -50 for a missing argument, or
// the toolkit's own failure passed through. Length-prefixed buffers hold 256 bytes.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/toolkit/toolkit-types.h"

// The field's text as a new CFString (*outText; the caller releases it).
OSStatus GetEditTextCFString(ControlRef control, CFStringRef* outText);
// The password field's text as a new CFString.
OSStatus GetEditTextPasswordCFString(ControlRef control, CFStringRef* outText);
// Stores a CFString as the field's text (the string is not tested; the toolkit refuses null).
OSStatus SetEditTextCFString(ControlRef control, CFStringRef text);
OSStatus SetEditTextPasswordCFString(ControlRef control, CFStringRef text);

// The field's text as a length-prefixed string: at most 255 bytes, the length byte the size
// the toolkit reports capped at 255. On failure the buffer is not touched.
OSStatus GetEditTextText(ControlRef control, StringPtr buffer);
OSStatus GetEditTextPasswordText(ControlRef control, StringPtr buffer);
// Stores a length-prefixed string as the field's text.
OSStatus SetEditTextText(ControlRef control, ConstStr255Param text);
OSStatus SetEditTextPasswordText(ControlRef control, ConstStr255Param text);

// The selection as UTF-16 positions of the CFString text (start == end is a caret).
OSStatus GetEditTextSelection(ControlRef control, SInt16* outStart, SInt16* outEnd);
// Stores the selection and, when that succeeds, redraws the field.
OSStatus SetEditTextSelection(ControlRef control, SInt16 start, SInt16 end);

// The size in bytes of the text item (the text in the system script's encoding).
OSStatus GetEditTextTextLength(ControlRef control, SInt32* outSize);
// The size of the CFString text item (the size of a string reference, not a character count).
OSStatus GetEditTextCFStirngLength(ControlRef control, SInt32* outSize);

// Installs a key filter on the field.
OSStatus SetEditTextKeyFilter(ControlRef control, ControlKeyFilterUPP filter);

// The selected text as a length-prefixed string (empty for a caret). The field's text and
// selection are as they were afterwards.
OSStatus GetEditTextCurSelText(ControlRef control, StringPtr buffer);
// The selected text as a new CFString (empty for a caret).
OSStatus GetEditTextCurSelCFString(ControlRef control, CFStringRef* outText);
// Replaces the selection by the length-prefixed string (read in the field's encoding) and puts
// the caret after it.
OSStatus ReplaceEditTextCurSelText(ControlRef control, ConstStr255Param text);
// Replaces the selection by the CFString and puts the caret after it.
OSStatus ReplaceEditTextCurSelCFString(ControlRef control, CFStringRef text);

// True when the field's text is empty or cannot be read (a null control included).
Boolean IsEmptyEditText(ControlRef control);
