// The thin edit-field accessors: each checks its arguments and asks the toolkit for one data
// item of the field.
#include "edit-field/edit-text-access.h"

#include <algorithm>

#include "platform/cf/cf-string.h"
#include "platform/toolkit/control.h"

namespace {

// Public accessors mostly pair a data tag with one of five helpers, which hold the argument checks
// and the form of the toolkit call; the selection and key filter accessors make their own calls.
// Text travels in two forms: as a CFString, where the item is the reference itself, or as bytes,
// where the length byte is split off before a store and rebuilt after a read. Nothing is kept here
// between calls. Toolkit failures go back unchanged, except that IsEmptyEditText turns them into
// true.
constexpr OSStatus kMissingArgument = -50;

// The item is one pointer, so the size passed is that of a reference whatever the text's length.
// The caller owns the string that arrives.
OSStatus GetCFStringItem(ControlRef control, ResType tag, CFStringRef* outText) {
  if (!control || !outText) return kMissingArgument;
  return GetControlData(control, kControlEntireControl, tag, sizeof(CFStringRef), outText, nullptr);
}

// Passes the address of the parameter, because the toolkit reads a reference from there rather
// than characters.
OSStatus SetCFStringItem(ControlRef control, ResType tag, CFStringRef text) {
  if (!control) return kMissingArgument;
  return SetControlData(control, kControlEntireControl, tag, sizeof(CFStringRef), &text);
}

OSStatus GetByteItem(ControlRef control, ResType tag, StringPtr buffer) {
  if (!control || !buffer) return kMissingArgument;
  Size size = 0;
  // The bytes land after buffer[0], which is kept for the length; 255 of them plus that byte fill
  // a 256-byte buffer.
  const OSStatus status =
      GetControlData(control, kControlEntireControl, tag, 255, buffer + 1, &size);
  if (status != noErr) return status;
  // The reported size can exceed the 255 bytes asked for. Without the clamp a size of 300 would be
  // stored as 44 (300 - 256).
  buffer[0] = static_cast<unsigned char>(std::clamp<Size>(size, 0, 255));
  return noErr;
}

// Splits the string for the toolkit: length byte 3 followed by "abc" becomes size 3 and a pointer
// to 'a'.
OSStatus SetByteItem(ControlRef control, ResType tag, ConstStr255Param text) {
  if (!control) return kMissingArgument;
  // A missing string is handed on as such; the toolkit refuses it.
  return SetControlData(control, kControlEntireControl, tag, text ? text[0] : 0,
                        text ? text + 1 : nullptr);
}

OSStatus ItemSize(ControlRef control, ResType tag, SInt32* outSize) {
  Size size = 0;
  const OSStatus status = GetControlDataSize(control, kControlEntireControl, tag, &size);
  // The output is written only on success and may be null when just the status is wanted.
  if (status == noErr && outSize) *outSize = static_cast<SInt32>(size);
  return status;
}

}  // namespace

OSStatus GetEditTextCFString(ControlRef control, CFStringRef* outText) {
  return GetCFStringItem(control, kControlEditTextCFStringTag, outText);
}

OSStatus GetEditTextPasswordCFString(ControlRef control, CFStringRef* outText) {
  return GetCFStringItem(control, kControlEditTextPasswordCFStringTag, outText);
}

OSStatus SetEditTextCFString(ControlRef control, CFStringRef text) {
  return SetCFStringItem(control, kControlEditTextCFStringTag, text);
}

OSStatus SetEditTextPasswordCFString(ControlRef control, CFStringRef text) {
  return SetCFStringItem(control, kControlEditTextPasswordCFStringTag, text);
}

OSStatus GetEditTextText(ControlRef control, StringPtr buffer) {
  return GetByteItem(control, kControlEditTextTextTag, buffer);
}

OSStatus GetEditTextPasswordText(ControlRef control, StringPtr buffer) {
  return GetByteItem(control, kControlEditTextPasswordTag, buffer);
}

OSStatus SetEditTextText(ControlRef control, ConstStr255Param text) {
  return SetByteItem(control, kControlEditTextTextTag, text);
}

OSStatus SetEditTextPasswordText(ControlRef control, ConstStr255Param text) {
  return SetByteItem(control, kControlEditTextPasswordTag, text);
}

OSStatus GetEditTextSelection(ControlRef control, SInt16* outStart, SInt16* outEnd) {
  if (!control || !outStart || !outEnd) return kMissingArgument;
  ControlEditTextSelectionRec selection{0, 0};
  const OSStatus status =
      GetControlData(control, kControlEntireControl, kControlEditTextSelectionTag, sizeof selection,
                     &selection, nullptr);
  // Returning here leaves both outputs as the caller had them, so a start never arrives without
  // its end.
  if (status != noErr) return status;
  *outStart = selection.selStart;
  *outEnd = selection.selEnd;
  return noErr;
}

OSStatus SetEditTextSelection(ControlRef control, SInt16 start, SInt16 end) {
  if (!control) return kMissingArgument;
  const ControlEditTextSelectionRec selection{start, end};
  const OSStatus status = SetControlData(
      control, kControlEntireControl, kControlEditTextSelectionTag, sizeof selection, &selection);
  // The redraw follows only a stored selection, and the status returned is that of the store.
  if (status == noErr) Draw1Control(control);
  return status;
}

OSStatus GetEditTextTextLength(ControlRef control, SInt32* outSize) {
  return ItemSize(control, kControlEditTextTextTag, outSize);
}

OSStatus GetEditTextCFStirngLength(ControlRef control, SInt32* outSize) {
  return ItemSize(control, kControlEditTextCFStringTag, outSize);
}

// A null filter is refused, so this call cannot be used to remove one. The item is the filter
// pointer, hence its address and size.
OSStatus SetEditTextKeyFilter(ControlRef control, ControlKeyFilterUPP filter) {
  if (!control || !filter) return kMissingArgument;
  return SetControlData(control, kControlEntireControl, kControlEditTextKeyFilterTag, sizeof filter,
                        &filter);
}

Boolean IsEmptyEditText(ControlRef control) {
  CFStringRef text = nullptr;
  if (GetEditTextCFString(control, &text) != noErr || !text) return true;
  const bool empty = CFStringGetLength(text) == 0;
  // The read handed over a reference, released here once the length has been taken; the early
  // return above holds no string to release.
  CFRelease(text);
  return empty;
}
