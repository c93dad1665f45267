// ValidateString and CopyPascalString: cleaning and cutting length-prefixed strings by the
// byte types of their script.
#include <cstring>

#include "edit-field/key-filters.h"
#include "platform/toolkit/script.h"

namespace {

// True when a character ends at offset of text (a single byte or the last of several).
bool CharacterEndsAt(unsigned char* text, SInt32 offset, SInt16 script) {
  const SInt16 type =
      CharacterByteType(reinterpret_cast<Ptr>(text), static_cast<SInt16>(offset), script);
  return type == smSingleByte || type == smLastByte;
}

}  // namespace

Boolean ValidateString(StringPtr s, SInt16 script, SInt32 maxLen, KeyFilterPredicate predicate) {
  if (!s || s[0] == 0) return false;
  const SInt32 length = s[0];
  if (maxLen <= 0) {
    s[0] = 0;
    return true;
  }
  SInt32 count = 0;
  if (!predicate) {
    count = length < maxLen ? length : maxLen;
  } else {
    unsigned char copy[256];
    std::memcpy(copy, s + 1, static_cast<size_t>(length));
    for (SInt32 i = 0; i < length && count < maxLen; ++i) {
      const bool multiByte = CharacterByteType(reinterpret_cast<Ptr>(copy), static_cast<SInt16>(i),
                                               script) != smSingleByte;
      if (multiByte || predicate(copy[i])) s[1 + count++] = copy[i];
    }
    std::memset(copy, 0, sizeof copy);
  }
  // A cut may have left the first bytes of a multi-byte character at the end: step back to
  // the last whole character.
  while (count > 0 && !CharacterEndsAt(s + 1, count - 1, script)) --count;
  s[0] = static_cast<unsigned char>(count);
  return count != length;
}

StringPtr CopyPascalString(StringPtr destination, ConstStr255Param source) {
  if (!destination || !source) return destination;
  std::memmove(destination, source, static_cast<size_t>(source[0]) + 1);
  return destination;
}
