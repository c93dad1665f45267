// The behaviour of the Security pane's edit fields: the handler on every field that filters
// typed keys, pastes and input-method text by the field's character set and maximum length and
// keeps the focus record, and the validation procedure that cleans a field's text.
#pragma once

#include "edit-field/key-filters.h"
#include "platform/cf/cf-base.h"
#include "platform/toolkit/toolkit-types.h"
#include "security-pane/security-record.h"

// The event types the handler takes: raw key down and repeat, process command, set focus part,
// the bottom-line window, update active input area, text for a key, deactivate, get selected
// text and Unicode text.
extern const EventTypeSpec editCtrlSpec[10];

// Installs the handler (with custom as its data) and the validation procedure on a field; a
// missing control is skipped.
void MyInstallEditCtrlEventHandler(ControlRef control, _MyCustomContextBlock* custom);
// The handler: 0 drops the input, -9874 lets the toolkit go on.
OSStatus MyEditTextEventHandler(EventHandlerCallRef callRef, EventRef event, void* custom);
// Decides one typed character (the event's text as 8-bit bytes) for the field: 0 or -9874.
OSStatus MyUnicodeForKeyEvent(EventRef event, ControlRef control, _MyCustomContextBlock* custom);
// Whether a paste into the focused field fits its maximum: 0 refuses, -9874 allows.
OSStatus HandleEditCommandPasteEvent(EventRef event, ControlRef control,
                                     _MyCustomContextBlock* custom);
// Removes the characters the field's predicate refuses; also the field's validation procedure.
void MyEditTextValidator(ControlRef control);
// Whether the field's predicate accepts c (a signed 8-bit character).
Boolean FilterEditTextInputKey(SInt32 id, SInt8 c);
// The field's predicate by its edit type.
KeyFilterPredicate GetFilterEditTextInputKey(SInt32 id);

// The inline-input steps of the handler (inline-input.cc).
OSStatus MyUpdateActiveInputArea(EventRef event, _MyCustomContextBlock* custom);
OSStatus MyShowHideBottomWindow(_MyCustomContextBlock* custom);
