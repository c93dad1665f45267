// The operations on an edit field's selected text. The field itself converts between its 8-bit
// text and CFStrings: a string is stored as the field's text and read back in the other form,
// after which the field's own text and selection are put back.
#include <algorithm>

#include "edit-field/edit-text-access.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/scoped-cf.h"

using vq::ScopedCF;

namespace {

constexpr OSStatus kMissingArgument = -50;

// A new substring of text from start to end (an empty string when end is not past start).
CFStringRef CreateSubstring(CFStringRef text, SInt16 start, SInt16 end) {
  const CFIndex length = CFStringGetLength(text);
  const CFIndex from = std::clamp<CFIndex>(start, 0, length);
  const CFIndex to = std::clamp<CFIndex>(end, from, length);
  return CFStringCreateWithSubstring(kCFAllocatorDefault, text, CFRangeMake(from, to - from));
}

// The parts of text before the selection and after it.
void SplitAtSelection(CFStringRef text, SInt16 start, SInt16 end, ScopedCF<CFStringRef>* before,
                      ScopedCF<CFStringRef>* after) {
  const auto length = static_cast<SInt16>(std::min<CFIndex>(CFStringGetLength(text), 32767));
  before->reset(CreateSubstring(text, 0, start));
  after->reset(CreateSubstring(text, end, length));
}

// The field's selection, its whole text and the parts before and after the selection.
struct SelectionParts {
  SInt16 start = 0;
  SInt16 end = 0;
  ScopedCF<CFStringRef> whole;
  ScopedCF<CFStringRef> before;
  ScopedCF<CFStringRef> after;
};

// Reads the selection and the text and splits it; a failing read is returned.
OSStatus ReadSelectionParts(ControlRef control, SelectionParts* parts) {
  OSStatus status = GetEditTextSelection(control, &parts->start, &parts->end);
  if (status != noErr) return status;
  status = GetEditTextCFString(control, parts->whole.out());
  if (status != noErr) return status;
  SplitAtSelection(parts->whole.get(), parts->start, parts->end, &parts->before, &parts->after);
  return noErr;
}

// Stores before + middle + after as the field's text and puts the caret after middle.
OSStatus StoreJoined(ControlRef control, CFStringRef before, CFStringRef middle,
                     CFStringRef after) {
  ScopedCF<CFMutableStringRef> joined(CFStringCreateMutable(kCFAllocatorDefault, 0));
  if (!joined) return -108;
  CFStringAppend(joined.get(), before);
  CFStringAppend(joined.get(), middle);
  CFStringAppend(joined.get(), after);
  const OSStatus status = SetEditTextCFString(control, joined.get());
  if (status != noErr) return status;
  const auto caret = static_cast<SInt16>(CFStringGetLength(before) + CFStringGetLength(middle));
  SetEditTextSelection(control, caret, caret);
  return noErr;
}

}  // namespace

OSStatus GetEditTextCurSelText(ControlRef control, StringPtr buffer) {
  if (!control || !buffer) return kMissingArgument;
  buffer[0] = 0;
  SInt16 start = 0;
  SInt16 end = 0;
  OSStatus status = GetEditTextSelection(control, &start, &end);
  if (status != noErr) return status;
  if (start >= end) return noErr;
  ScopedCF<CFStringRef> whole;
  status = GetEditTextCFString(control, whole.out());
  if (status != noErr) return status;
  {
    ScopedCF<CFStringRef> selected(CreateSubstring(whole.get(), start, end));
    status = SetEditTextCFString(control, selected.get());
  }
  // The bytes of the selected text are the field's text while it holds only that.
  const OSStatus result = status == noErr ? GetEditTextText(control, buffer) : status;
  SetEditTextCFString(control, whole.get());
  SetEditTextSelection(control, start, end);
  return result;
}

OSStatus GetEditTextCurSelCFString(ControlRef control, CFStringRef* outText) {
  if (!control || !outText) return kMissingArgument;
  *outText = nullptr;
  SInt16 start = 0;
  SInt16 end = 0;
  OSStatus status = GetEditTextSelection(control, &start, &end);
  if (status != noErr) return status;
  ScopedCF<CFStringRef> whole;
  status = GetEditTextCFString(control, whole.out());
  if (status != noErr) return status;
  *outText = CreateSubstring(whole.get(), start, end);
  return noErr;
}

OSStatus ReplaceEditTextCurSelText(ControlRef control, ConstStr255Param text) {
  if (!control) return kMissingArgument;
  SelectionParts parts;
  OSStatus status = ReadSelectionParts(control, &parts);
  if (status != noErr) return status;
  // The bytes become a string the way the field reads them: stored as its text, read back.
  status = SetEditTextText(control, text);
  if (status != noErr) return status;
  ScopedCF<CFStringRef> middle;
  status = GetEditTextCFString(control, middle.out());
  if (status == noErr) {
    status = StoreJoined(control, parts.before.get(), middle.get(), parts.after.get());
  }
  // The field held only the new bytes meanwhile: when the whole could not be stored (a result
  // longer than the field holds), its own text and selection go back.
  if (status != noErr) {
    SetEditTextCFString(control, parts.whole.get());
    SetEditTextSelection(control, parts.start, parts.end);
  }
  return status;
}

OSStatus ReplaceEditTextCurSelCFString(ControlRef control, CFStringRef text) {
  if (!control) return kMissingArgument;
  SelectionParts parts;
  const OSStatus status = ReadSelectionParts(control, &parts);
  if (status != noErr) return status;
  // No string stands for an empty one: the selection is deleted.
  ScopedCF<CFStringRef> middle(
      text ? CFStringCreateCopy(kCFAllocatorDefault, text)
           : CFStringCreateWithCString(kCFAllocatorDefault, "", kCFStringEncodingASCII));
  return StoreJoined(control, parts.before.get(), middle.get(), parts.after.get());
}
