// The character rules of edit fields: key predicates that say whether one character may be
// typed into a field of a kind, ValidateString that cleans and cuts a whole length-prefixed
// string without leaving half a double-byte character, two ready-made key filters that beep
// on refused keys, and CopyPascalString.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/toolkit/toolkit-types.h"

// A key predicate: true when the character may be typed. Callers hand over either a signed
// 8-bit character widened to 32 bits (bytes 0x80-0xFF as -128..-1) or a byte value 0-255.
typedef Boolean (*KeyFilterPredicate)(SInt32 c);

// ASCII letters and digits; outside 0-127, what isalnum calls alphanumeric in the current
// locale (for -128..-1 the byte's own classification; nothing outside -128..255).
Boolean AlphaNumericKeyFilter(SInt32 c);
// The digits 0-9 only.
Boolean NumericKeyFilter(SInt32 c);
// Space through tilde (32-126), and -128 (the byte 0x80 as a signed character).
Boolean AsciiKeyFilter(SInt32 c);
// Everything but the double quote (34).
Boolean WideCharKeyFilter(SInt32 c);
// The editing and navigation codes: enter 3, backspace 8, tab 9, return 13, function key 16,
// escape 27, the arrows 28-31, forward delete 127.
Boolean SpecialKeyFilter(SInt32 c);

// Rewrites s in place: keeps every byte of a multi-byte character (by the byte types of the
// script) and every single-byte character the predicate accepts as a byte value 0-255 (all of
// them without a predicate), stops at maxLen kept bytes, and drops a multi-byte character the
// cut left incomplete. True when the length changed. A null or empty string is left alone.
Boolean ValidateString(StringPtr s, SInt16 script, SInt32 maxLen, KeyFilterPredicate predicate);

// Copies the length byte and that many bytes of source into destination (256 bytes);
// returns destination.
StringPtr CopyPascalString(StringPtr destination, ConstStr255Param source);

// Key filters for edit fields: pass alphanumeric (digit) keys and the editing keys; beep
// (duration 10) and block anything else. Nothing they are given is changed.
ControlKeyFilterResult AlphaNumericFilter(ControlRef control, SInt16* keyCode, SInt16* charCode,
                                          EventModifiers* modifiers);
ControlKeyFilterResult NumericFilter(ControlRef control, SInt16* keyCode, SInt16* charCode,
                                     EventModifiers* modifiers);
