// The data items of an edit field: its text as bytes in the system script's encoding or as a
// CFString (a password field's the same, its real characters), its selection, key filter,
// validation procedure, single-line flag and key-script behaviour.
#include <cstring>
#include <vector>

#include "platform/cf/cf-string.h"
#include "platform/cf/string-encoding.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/edit-text-data-internal.h"
#include "platform/toolkit/edit-text-internal.h"

namespace {

// The size each fixed-size item takes; 0 for the texts, whose size varies.
Size FixedSize(ResType tag) {
  switch (tag) {
    case kControlEditTextCFStringTag:
    case kControlEditTextPasswordCFStringTag:
      return static_cast<Size>(sizeof(CFStringRef));
    case kControlEditTextSelectionTag:
      return static_cast<Size>(sizeof(ControlEditTextSelectionRec));
    case kControlEditTextKeyFilterTag:
      return static_cast<Size>(sizeof(ControlKeyFilterUPP));
    case kControlEditTextValidationProcTag:
      return static_cast<Size>(sizeof(ControlEditTextValidationUPP));
    case kControlEditTextSingleLineTag:
      return static_cast<Size>(sizeof(Boolean));
    case kControlEditTextKeyScriptBehaviorTag:
      return static_cast<Size>(sizeof(ControlKeyScriptBehavior));
    default:
      return 0;
  }
}

bool IsByteText(ResType tag) {
  return tag == kControlEditTextTextTag || tag == kControlEditTextPasswordTag;
}

bool IsKnown(ResType tag) {
  return IsByteText(tag) || FixedSize(tag) != 0;
}

template <typename T>
T Read(const void* data) {
  T value;
  std::memcpy(&value, data, sizeof value);
  return value;
}

template <typename T>
void Write(void* out, const T& value) {
  std::memcpy(out, &value, sizeof value);
}

// The text's UTF-16 units; nothing for a null string.
bool CopyUnits(CFStringRef text, std::u16string* out) {
  if (!text) return false;
  const CFIndex length = CFStringGetLength(text);
  out->resize(static_cast<size_t>(length));
  if (length > 0) {
    CFStringGetCharacters(text, CFRangeMake(0, length), reinterpret_cast<UniChar*>(out->data()));
  }
  return true;
}

}  // namespace

bool VQIsEditTextTag(ResType tag) {
  return IsKnown(tag);
}

OSStatus VQSetEditTextData(VQControl* control, ResType tag, Size size, const void* data) {
  VQEditText& edit = *control->edit;
  if (IsByteText(tag)) {
    if (size < 0) return paramErr;
    std::string bytes(static_cast<const char*>(data), static_cast<size_t>(size));
    std::optional<std::u16string> text = vq::cf::Decode(bytes, CFStringGetSystemEncoding());
    VQWipe(&bytes);
    // Bytes that are no text in the system script's encoding are refused; nothing changes.
    if (!text) return paramErr;
    const bool stored = VQEditSetText(&edit, *text);
    VQWipe(&*text);
    return stored ? OSStatus{noErr} : OSStatus{paramErr};
  }
  if (size != FixedSize(tag)) return errDataSizeMismatch;
  switch (tag) {
    case kControlEditTextCFStringTag:
    case kControlEditTextPasswordCFStringTag: {
      // A null string is refused rather than taken for an empty text: a caller that lost its
      // string must not erase the field.
      std::u16string units;
      if (!CopyUnits(Read<CFStringRef>(data), &units)) return paramErr;
      const bool stored = VQEditSetText(&edit, units);
      VQWipe(&units);
      return stored ? OSStatus{noErr} : OSStatus{paramErr};
    }
    case kControlEditTextSelectionTag: {
      const auto selection = Read<ControlEditTextSelectionRec>(data);
      VQEditSetSelection(&edit, selection.selStart, selection.selEnd);
      return noErr;
    }
    case kControlEditTextKeyFilterTag:
      edit.keyFilter = Read<ControlKeyFilterUPP>(data);
      return noErr;
    case kControlEditTextValidationProcTag:
      edit.validation = Read<ControlEditTextValidationUPP>(data);
      return noErr;
    case kControlEditTextSingleLineTag:
      edit.singleLine = Read<Boolean>(data) != 0;
      return noErr;
    case kControlEditTextKeyScriptBehaviorTag:
      edit.keyScript = Read<ControlKeyScriptBehavior>(data);
      return noErr;
    default:
      return errDataNotSupported;
  }
}

OSStatus VQGetEditTextData(VQControl* control, ResType tag, Size bufferSize, void* outBuffer,
                           Size* outActualSize) {
  const VQEditText& edit = *control->edit;
  if (IsByteText(tag)) {
    std::string bytes = VQEncodeLossy(edit.text, CFStringGetSystemEncoding());
    if (outActualSize) *outActualSize = static_cast<Size>(bytes.size());
    // As much of the text as the buffer holds; the actual size tells the whole length.
    if (outBuffer && bufferSize > 0 && !bytes.empty()) {
      std::memcpy(outBuffer, bytes.data(), std::min(bytes.size(), static_cast<size_t>(bufferSize)));
    }
    VQWipe(&bytes);
    return noErr;
  }
  const Size size = FixedSize(tag);
  if (size == 0) return errDataNotSupported;
  if (outActualSize) *outActualSize = size;
  if (!outBuffer) return noErr;  // only the size was asked for
  if (bufferSize != size) return errDataSizeMismatch;
  switch (tag) {
    case kControlEditTextCFStringTag:
    case kControlEditTextPasswordCFStringTag: {
      CFStringRef text = CFStringCreateWithCharacters(
          kCFAllocatorDefault, reinterpret_cast<const UniChar*>(edit.text.data()),
          static_cast<CFIndex>(edit.text.size()));
      if (!text) return memFullErr;
      Write(outBuffer, text);
      return noErr;
    }
    case kControlEditTextSelectionTag:
      Write(outBuffer, ControlEditTextSelectionRec{edit.selStart, edit.selEnd});
      return noErr;
    case kControlEditTextKeyFilterTag:
      Write(outBuffer, edit.keyFilter);
      return noErr;
    case kControlEditTextValidationProcTag:
      Write(outBuffer, edit.validation);
      return noErr;
    case kControlEditTextSingleLineTag:
      Write(outBuffer, static_cast<Boolean>(edit.singleLine ? 1 : 0));
      return noErr;
    case kControlEditTextKeyScriptBehaviorTag:
      Write(outBuffer, edit.keyScript);
      return noErr;
    default:
      return errDataNotSupported;
  }
}
