// The key predicates and the two beeping key filters built on them.
#include <cctype>

#include "edit-field/key-filters.h"
#include "platform/toolkit/script.h"

Boolean AlphaNumericKeyFilter(SInt32 c) {
  if (c >= 0 && c <= 127) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  }
  // isalnum is defined for byte values and EOF only: a signed character is asked about as its
  // byte (-1 too: it is the byte 0xFF, not EOF), and values no byte has are never alphanumeric.
  if (c < -128 || c > 255) return false;
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

Boolean NumericKeyFilter(SInt32 c) {
  return c >= '0' && c <= '9';
}

Boolean AsciiKeyFilter(SInt32 c) {
  return (c >= 32 && c <= 126) || c == -128;
}

Boolean WideCharKeyFilter(SInt32 c) {
  return c != '"';
}

Boolean SpecialKeyFilter(SInt32 c) {
  switch (c) {
    case 3:    // enter
    case 8:    // backspace
    case 9:    // tab
    case 13:   // return
    case 16:   // function key
    case 27:   // escape, clear
    case 28:   // left arrow
    case 29:   // right arrow
    case 30:   // up arrow
    case 31:   // down arrow
    case 127:  // forward delete
      return true;
    default:
      return false;
  }
}

namespace {

// The low byte of a key filter's character code as a signed character.
SInt32 CharacterOf(const SInt16* charCode) {
  return charCode ? static_cast<SInt32>(static_cast<SInt8>(*charCode & 0xFF)) : 0;
}

ControlKeyFilterResult PassOrBeep(bool accepted, SInt32 c) {
  if (accepted || SpecialKeyFilter(c)) return kControlKeyFilterPassKey;
  SysBeep(10);
  return kControlKeyFilterBlockKey;
}

}  // namespace

ControlKeyFilterResult AlphaNumericFilter(ControlRef /*control*/, SInt16* /*keyCode*/,
                                          SInt16* charCode, EventModifiers* /*modifiers*/) {
  const SInt32 c = CharacterOf(charCode);
  return PassOrBeep(AlphaNumericKeyFilter(c), c);
}

ControlKeyFilterResult NumericFilter(ControlRef /*control*/, SInt16* /*keyCode*/, SInt16* charCode,
                                     EventModifiers* /*modifiers*/) {
  const SInt32 c = CharacterOf(charCode);
  return PassOrBeep(c >= '0' && c <= '9', c);
}
