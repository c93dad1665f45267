// The text and selection of an edit field: replacing text and selection, conversions, and the
// call of the validation procedure after a user's change.
#include <algorithm>
#include <cstring>

#include "bytes/wipe.h"
#include "platform/cf/string-encoding.h"
#include "platform/toolkit/edit-text-internal.h"

void VQWipe(std::u16string* text) {
  // The whole capacity is overwritten, not just the current length, because characters of an
  // earlier, longer text may remain behind the end. This has to come before clear(), which only
  // resets the length.
  vq::bytes::WipeBytes(text->data(), text->capacity() * sizeof(char16_t));
  text->clear();
}

void VQWipe(std::string* text) {
  vq::bytes::WipeBytes(text->data(), text->capacity());
  text->clear();
}

VQEditText::~VQEditText() {
  VQWipe(&text);
}

std::string VQEditTextUtf8(const VQEditText& edit) {
  std::string out;
  for (size_t i = 0; i < edit.text.size();) {
    size_t units = 1;
    char32_t c = vq::cf::CodePointAt(edit.text, i, &units);
    // A lone surrogate has no UTF-8 form; it shows as the replacement character.
    if (!vq::cf::EncodeCodePoint(c, kCFStringEncodingUTF8, &out)) out += "\xEF\xBF\xBD";
    // A surrogate pair is one character of two units, so the step is 2 there and 1 otherwise.
    i += units;
  }
  return out;
}

std::u16string VQEditSelectedText(const VQEditText& edit) {
  // This relies on 0 <= selStart <= selEnd <= text.size(), which the functions below keep whenever
  // they store a selection; substr throws for a start past the end.
  return edit.text.substr(static_cast<size_t>(edit.selStart),
                          static_cast<size_t>(edit.selEnd - edit.selStart));
}

bool VQEditSetText(VQEditText* edit, std::u16string_view text) {
  if (text.size() > kVQMaxEditTextUnits) return false;
  // The copy is made before the old text is wiped, so text may even be a view into the field's own
  // string.
  std::u16string replacement(text);
  VQWipe(&edit->text);
  edit->text.swap(replacement);
  edit->selStart = edit->selEnd = static_cast<SInt16>(edit->text.size());
  return true;
}

bool VQEditReplaceSelection(VQEditText* edit, std::u16string_view units) {
  const size_t start = static_cast<size_t>(edit->selStart);
  const size_t end = static_cast<size_t>(edit->selEnd);
  // With 10 units, 2 to 5 selected and 4 inserted, the result is 10 - 3 + 4 = 11 units and the
  // caret lands at 2 + 4 = 6. The limit must stay within SInt16, as the caret is stored in one.
  if (edit->text.size() - (end - start) + units.size() > kVQMaxEditTextUnits) return false;
  std::u16string result;
  // Building the result in a new string, reserved at full size, avoids a reallocation that would
  // leave an unwiped copy of the text in freed memory.
  result.reserve(edit->text.size() - (end - start) + units.size());
  result.append(edit->text, 0, start);
  result.append(units);
  result.append(edit->text, end, std::u16string::npos);
  VQWipe(&edit->text);
  edit->text.swap(result);
  edit->selStart = edit->selEnd = static_cast<SInt16>(start + units.size());
  return true;
}

void VQEditSetSelection(VQEditText* edit, SInt32 start, SInt32 end) {
  const auto length = static_cast<SInt32>(edit->text.size());
  start = std::clamp(start, SInt32{0}, length);
  // The end is pinned against the already pinned start: in a text of 10 units, 8 to 3 becomes 8 to
  // 8, and -1 to 40 becomes 0 to 10. Pinning before the narrowing keeps large values from
  // wrapping.
  end = std::clamp(end, start, length);
  edit->selStart = static_cast<SInt16>(start);
  edit->selEnd = static_cast<SInt16>(end);
}

std::u16string VQUnitsOfBytes(const void* bytes, size_t size) {
  // The division drops an odd last byte: 5 bytes give 2 units.
  std::u16string units(size / sizeof(char16_t), u'\0');
  if (!units.empty()) std::memcpy(units.data(), bytes, units.size() * sizeof(char16_t));
  return units;
}

std::string VQEncodeLossy(std::u16string_view text, CFStringEncoding encoding) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    size_t units = 1;
    char32_t c = vq::cf::CodePointAt(text, i, &units);
    if (!vq::cf::EncodeCodePoint(c, encoding, &out)) out += '?';
    i += units;
  }
  return out;
}

void VQEditTextChanged(VQControl* control) {
  if (!VQIsLive(control) || !control->edit || !control->edit->validation) return;
  // The procedure may dispose of the control, so nothing here touches it after the call.
  control->edit->validation(control);
}
