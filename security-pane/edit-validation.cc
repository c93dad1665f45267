// The key predicate of each field and the validation procedure that cleans a field's text of
// the characters its predicate refuses.
#include <cstring>

#include "credentials/secure-zero.h"
#include "edit-field/edit-text-access.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/scoped-cf.h"
#include "platform/toolkit/control.h"
#include "security-pane/edit-events.h"

namespace {

// The number of bytes of the UTF-8 sequence starting at text[i], or 0 when it is not a whole
// valid sequence within length.
SInt32 SequenceLength(const unsigned char* text, SInt32 i, SInt32 length) {
  const unsigned char lead = text[i];
  SInt32 size = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + size > length) return 0;
  for (SInt32 k = 1; k < size; ++k) {
    const unsigned char byte = text[i + k];
    if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) return 0;
  }
  return size;
}

// Keeps only whole UTF-8 characters of a length-prefixed string: a predicate that judges the
// bytes of a sequence one by one (a locale calling some of them alphanumeric) may leave parts
// of a character, which are no text.
void KeepWholeCharacters(StringPtr text) {
  SInt32 kept = 0;
  for (SInt32 i = 0; i < text[0];) {
    const SInt32 size = SequenceLength(text + 1, i, text[0]);
    if (size == 0) {
      ++i;
      continue;
    }
    std::memmove(text + 1 + kept, text + 1 + i, static_cast<size_t>(size));
    kept += size;
    i += size;
  }
  text[0] = static_cast<unsigned char>(kept);
}

// The text's UTF-8 bytes as a length-prefixed string of at most 254 bytes, cut after the last
// whole character that fits. True when the whole text fitted.
bool CopyUtf8(CFStringRef text, StringPtr out) {
  out[0] = 0;
  const CFIndex length = CFStringGetLength(text);
  bool whole = true;
  for (CFIndex i = 0; i < length;) {
    const UniChar unit = CFStringGetCharacterAtIndex(text, i);
    const CFIndex units = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length ? 2 : 1;
    UInt8 bytes[8];
    CFIndex used = 0;
    if (CFStringGetBytes(text, CFRangeMake(i, units), kCFStringEncodingUTF8, 0, false, bytes,
                         sizeof bytes, &used) != units) {
      i += units;  // a lone surrogate has no UTF-8 form
      whole = false;
      continue;
    }
    if (out[0] + used > 254) return false;
    std::memcpy(out + 1 + out[0], bytes, static_cast<size_t>(used));
    out[0] = static_cast<unsigned char>(out[0] + used);
    i += units;
  }
  return whole;
}

}  // namespace

KeyFilterPredicate GetFilterEditTextInputKey(SInt32 id) {
  switch (GetEditTextType(id)) {
    case EditTypeAlphaNumeric:
      return AlphaNumericKeyFilter;
    case EditTypeNumeric:
      return NumericKeyFilter;
    case EditTypeAscii:
      return AsciiKeyFilter;
    default:
      return WideCharKeyFilter;
  }
}

Boolean FilterEditTextInputKey(SInt32 id, SInt8 c) {
  return GetFilterEditTextInputKey(id)(static_cast<SInt32>(c));
}

void MyEditTextValidator(ControlRef control) {
  vq::ScopedCF<CFStringRef> text;
  if (GetEditTextCFString(control, text.out()) != noErr || !text) return;
  ControlID id{0, 0};
  GetControlID(control, &id);

  Str255 cleaned;
  // Past 254 bytes the text is cut after its last whole character: more than any field of the
  // pane may hold, so the cut takes nothing a field keeps.
  const bool whole = CopyUtf8(text.get(), cleaned);
  bool changed = ValidateString(cleaned, 126, 255, GetFilterEditTextInputKey(id.id)) || !whole;
  const unsigned char before = cleaned[0];
  KeepWholeCharacters(cleaned);
  changed = changed || cleaned[0] != before;
  if (changed) {
    SInt16 start = 0;
    SInt16 end = 0;
    GetEditTextSelection(control, &start, &end);
    const CFIndex oldLength = CFStringGetLength(text.get());
    vq::ScopedCF<CFStringRef> result(CFStringCreateWithBytes(
        kCFAllocatorDefault, cleaned + 1, cleaned[0], kCFStringEncodingUTF8, false));
    if (result && SetEditTextCFString(control, result.get()) == noErr) {
      const auto caret = static_cast<SInt16>(start + (CFStringGetLength(result.get()) - oldLength));
      SetEditTextSelection(control, caret, caret);
      Draw1Control(control);
    }
  }
  VQSecureZero(cleaned, sizeof cleaned);
}
