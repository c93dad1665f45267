// Creating, reading and changing strings; byte conversions go through string-encoding.
#include <cstring>
#include <map>
#include <mutex>

#include "bytes/wipe.h"
#include "platform/cf/cf-string-object-internal.h"
#include "platform/cf/string-encoding.h"
#include "platform/cf/system-script.h"

using vq::cf::MutableTextOf;
using vq::cf::String;
using vq::cf::TextOf;

namespace {

// True when range lies inside a text of length units.
bool RangeInside(CFRange range, size_t length) {
  // Both signs are tested before the casts, because a negative value would turn into a huge
  // size_t. The length is compared with what remains after location, so no sum can overflow: with
  // 10 units, {8, 3} fails because 3 exceeds 2, while the empty range {10, 0} at the very end
  // passes.
  return range.location >= 0 && range.length >= 0 &&
         static_cast<size_t>(range.location) <= length &&
         static_cast<size_t>(range.length) <= length - static_cast<size_t>(range.location);
}

// Shared by the creators that take encoded bytes. Decoding is all or nothing: when it fails the
// caller gets NULL, not a shortened string.
CFStringRef CreateFromBytes(std::string_view bytes, CFStringEncoding encoding, bool is_mutable) {
  std::optional<std::u16string> text = vq::cf::Decode(bytes, encoding);
  if (!text) return nullptr;
  return String::Create(std::move(*text), is_mutable);
}

}  // namespace

CFTypeID CFStringGetTypeID(void) {
  return String::kTypeID;
}

CFStringRef CFStringMakeConstantString(const char* text) {
  static std::mutex mutex;
  // The map is allocated once and never destroyed, so constant strings stay usable while other
  // static objects are torn down at exit. std::less<> lets find take a string_view without
  // building a std::string.
  static auto* interned = new std::map<std::string, String*, std::less<>>();
  if (text == nullptr) return nullptr;
  // The lock is held from the lookup to the insertion; otherwise two threads could each create an
  // object for the same literal and the pointers would differ.
  std::lock_guard<std::mutex> lock(mutex);
  // The key is the raw bytes, not the decoded text. The bytes C3 A9 (UTF-8) and 8E (taken as Mac
  // Roman) both give é, yet they yield two objects that are equal but not identical.
  auto found = interned->find(std::string_view(text));
  if (found != interned->end()) return found->second;
  std::u16string units;
  // Literals are UTF-8; bytes that are not are taken as Mac Roman.
  if (!vq::cf::FromUTF8(text, &units)) {
    units = vq::cf::Decode(text, kCFStringEncodingMacRoman).value_or(std::u16string());
  }
  String* string = String::Create(std::move(units), false);
  // The same pointer is handed to every caller without a retain, so a surplus release must not
  // free an object the map still holds.
  string->MakeImmortal();
  interned->emplace(text, string);
  return string;
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding) {
  if (text == nullptr) return nullptr;
  // The length runs up to the first zero byte, so text whose encoding contains zero bytes, such as
  // UTF-16, has to go through CFStringCreateWithBytes.
  return CreateFromBytes(std::string_view(text), encoding, false);
}

CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8* bytes, CFIndex numBytes,
                                    CFStringEncoding encoding, Boolean) {
  // NULL is accepted only together with a count of 0. A negative count must be refused before the
  // cast to size_t.
  if (numBytes < 0 || (bytes == nullptr && numBytes > 0)) return nullptr;
  return CreateFromBytes(
      std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(numBytes)),
      encoding, false);
}

CFStringRef CFStringCreateWithPascalString(CFAllocatorRef, ConstStr255Param text,
                                           CFStringEncoding encoding) {
  if (text == nullptr) return nullptr;
  // The first byte is the length and the text starts after it: 3, 'a', 'b', 'c' gives "abc". No
  // terminator is looked for, and zero bytes count as text.
  return CreateFromBytes(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]),
                         encoding, false);
}

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* chars, CFIndex numChars) {
  if (numChars < 0 || (chars == nullptr && numChars > 0)) return nullptr;
  // The units are stored as given, without a check for unpaired surrogates.
  return String::Create(
      std::u16string(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(numChars)),
      false);
}

CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef text) {
  const String* string = vq::cf::As<String>(text);
  if (string == nullptr) return nullptr;
  // An immutable string cannot change, so another reference to it serves as the copy; the caller
  // owes a release either way. A mutable one needs a real copy, or later edits would show through.
  if (!string->is_mutable()) return static_cast<CFStringRef>(CFRetain(string));
  return String::Create(string->text, false);
}

CFStringRef CFStringCreateWithSubstring(CFAllocatorRef, CFStringRef text, CFRange range) {
  const String* string = vq::cf::As<String>(text);
  if (string == nullptr || !RangeInside(range, string->text.size())) return nullptr;
  // Ranges count units, not characters, so a range may split a surrogate pair: {0, 1} of U+1F600
  // (D83D DE00) gives the lone unit D83D.
  return String::Create(
      string->text.substr(static_cast<size_t>(range.location), static_cast<size_t>(range.length)),
      false);
}

CFMutableStringRef CFStringCreateMutable(CFAllocatorRef, CFIndex) {
  return String::Create(std::u16string(), true);
}

CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef, CFIndex, CFStringRef text) {
  // NULL gives an empty mutable string, unlike CFStringCreateCopy, which returns NULL for it; an
  // object of another kind is refused.
  if (text != nullptr && vq::cf::As<String>(text) == nullptr) return nullptr;
  return String::Create(std::u16string(TextOf(text)), true);
}

CFIndex CFStringGetLength(CFStringRef text) {
  return static_cast<CFIndex>(TextOf(text).size());
}

UniChar CFStringGetCharacterAtIndex(CFStringRef text, CFIndex index) {
  std::u16string_view units = TextOf(text);
  // An index outside the text gives 0, which a caller cannot tell from a real U+0000 unit.
  if (index < 0 || static_cast<size_t>(index) >= units.size()) return 0;
  return units[static_cast<size_t>(index)];
}

void CFStringGetCharacters(CFStringRef text, CFRange range, UniChar* buffer) {
  std::u16string_view units = TextOf(text);
  // A bad range leaves the buffer untouched, with nothing reported to the caller. No terminator is
  // written on success.
  if (buffer == nullptr || !RangeInside(range, units.size())) return;
  std::memcpy(buffer, units.data() + range.location,
              static_cast<size_t>(range.length) * sizeof(UniChar));
}

Boolean CFStringGetCString(CFStringRef text, char* buffer, CFIndex bufferSize,
                           CFStringEncoding encoding) {
  // TextOf turns NULL or another kind of object into empty text, which would convert successfully,
  // so the kind is checked here first.
  if (vq::cf::As<String>(text) == nullptr || buffer == nullptr || bufferSize <= 0) return false;
  std::string bytes;
  // The terminator must fit too.
  const bool fits = vq::cf::Encode(TextOf(text), encoding, &bytes) &&
                    static_cast<CFIndex>(bytes.size()) < bufferSize;
  // "abc" in ASCII needs a bufferSize of at least 4. Nothing is copied unless the whole text fits,
  // so the caller never receives a truncated string.
  if (fits) {
    std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = '\0';
  }
  // Passwords come through here: no copy may stay in freed memory.
  vq::bytes::WipeBytes(bytes.data(), bytes.size());
  return fits;
}

Boolean CFStringGetPascalString(CFStringRef text, StringPtr buffer, CFIndex bufferSize,
                                CFStringEncoding encoding) {
  if (vq::cf::As<String>(text) == nullptr || buffer == nullptr || bufferSize <= 0) return false;
  std::string bytes;
  // The length has to fit in one byte, hence the limit of 255 however large the buffer; the length
  // byte itself takes one more place in bufferSize.
  const bool fits = vq::cf::Encode(TextOf(text), encoding, &bytes) && bytes.size() <= 255 &&
                    static_cast<CFIndex>(bytes.size()) < bufferSize;
  if (fits) {
    buffer[0] = static_cast<unsigned char>(bytes.size());
    std::memcpy(buffer + 1, bytes.data(), bytes.size());
  }
  // This runs on failure as well, since text that was too long has been converted into bytes by
  // then.
  vq::bytes::WipeBytes(bytes.data(), bytes.size());
  return fits;
}

// Every string keeps UTF-16 only, so no byte form is available without converting.
const char* CFStringGetCStringPtr(CFStringRef, CFStringEncoding) {
  return nullptr;
}

CFIndex CFStringGetBytes(CFStringRef text, CFRange range, CFStringEncoding encoding, UInt8 lossByte,
                         Boolean isExternalRepresentation, UInt8* buffer, CFIndex maxBufLen,
                         CFIndex* usedBufLen) {
  std::u16string_view units = TextOf(text);
  CFIndex used = 0;
  CFIndex converted = 0;
  if (RangeInside(range, units.size()) && vq::cf::IsSupportedEncoding(encoding)) {
    const size_t end = static_cast<size_t>(range.location + range.length);
    // Reserved for the largest result (mark, text, a loss byte), so that no partial copy is
    // left in a buffer given up for a larger one; wiped when done.
    std::string out;
    out.reserve(static_cast<size_t>(range.length) *
                    static_cast<size_t>(vq::cf::MaxBytesPerUnit(encoding)) +
                2 * vq::cf::kMostBytesPerCodePoint);
    if (isExternalRepresentation && encoding == kCFStringEncodingUTF16) {
      vq::cf::EncodeCodePoint(0xFEFF, encoding, &out);
    }
    size_t i = static_cast<size_t>(range.location);
    if (buffer != nullptr && static_cast<CFIndex>(out.size()) > maxBufLen) i = end;
    while (i < end) {
      size_t count;
      // Cutting the view at end keeps a surrogate pair that straddles the end of the range from
      // being read past it. count receives the units taken, which moves i forward.
      const char32_t code_point = vq::cf::CodePointAt(units.substr(0, end), i, &count);
      std::string one;
      if (!vq::cf::EncodeCodePoint(code_point, encoding, &one)) {
        // Stopping before i and converted advance lets the caller see from the result which unit
        // could not be converted.
        if (lossByte == 0) break;
        one.assign(1, static_cast<char>(lossByte));
      }
      // The whole character is checked before it is added, so a multi-byte sequence is never
      // split. For "aéé" in UTF-8 with maxBufLen 4, the second é would make 5 bytes: used is 3 and
      // converted is 2.
      if (buffer != nullptr && static_cast<CFIndex>(out.size() + one.size()) > maxBufLen) break;
      out += one;
      i += count;
      converted += static_cast<CFIndex>(count);
    }
    if (buffer != nullptr) std::memcpy(buffer, out.data(), out.size());
    used = static_cast<CFIndex>(out.size());
    vq::bytes::WipeBytes(out.data(), out.size());
  }
  if (usedBufLen != nullptr) *usedBufLen = used;
  return converted;
}

CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding) {
  if (length < 0 || !vq::cf::IsSupportedEncoding(encoding)) return kCFNotFound;
  return length * vq::cf::MaxBytesPerUnit(encoding);
}

// The 8-bit encoding of the system script (Mac Roman unless the system script is Japanese).
CFStringEncoding CFStringGetSystemEncoding(void) {
  return VQScriptTextEncoding(VQGetSystemScript());
}

Boolean CFStringIsEncodingAvailable(CFStringEncoding encoding) {
  return vq::cf::IsSupportedEncoding(encoding);
}

SInt32 CFStringGetIntValue(CFStringRef text) {
  std::u16string_view units = TextOf(text);
  size_t i = 0;
  while (i < units.size() && (units[i] == ' ' || units[i] == '\t' || units[i] == '\n')) ++i;
  bool negative = false;
  // At most one sign is consumed, so "--5" stops at the second '-' and gives 0.
  if (i < units.size() && (units[i] == '-' || units[i] == '+')) negative = units[i++] == '-';
  int64_t value = 0;
  for (; i < units.size() && units[i] >= '0' && units[i] <= '9'; ++i) {
    value = value * 10 + (units[i] - '0');
    // Capping at 2147483648 after each digit keeps the 64-bit product from overflowing on long
    // input. The cap is one above INT32_MAX so that "-2147483648" still comes out exactly; the
    // positive case is lowered to 2147483647 below.
    if (value > INT32_MAX + int64_t{1}) value = INT32_MAX + int64_t{1};  // saturate
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<SInt32>(value);
}

void CFStringAppend(CFMutableStringRef text, CFStringRef appended) {
  std::u16string* target = MutableTextOf(text);
  // An immutable or NULL target is silently ignored, as in the other editing functions; a NULL
  // appended string adds nothing.
  if (target != nullptr) target->append(TextOf(appended));
}

void CFStringAppendCharacters(CFMutableStringRef text, const UniChar* chars, CFIndex numChars) {
  std::u16string* target = MutableTextOf(text);
  if (target != nullptr && chars != nullptr && numChars > 0) {
    target->append(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(numChars));
  }
}

void CFStringAppendCString(CFMutableStringRef text, const char* cString,
                           CFStringEncoding encoding) {
  std::u16string* target = MutableTextOf(text);
  if (target == nullptr || cString == nullptr) return;
  std::optional<std::u16string> units = vq::cf::Decode(cString, encoding);
  // Bytes that are invalid in the encoding leave the text as it was.
  if (units) target->append(*units);
}

void CFStringAppendPascalString(CFMutableStringRef text, ConstStr255Param pString,
                                CFStringEncoding encoding) {
  std::u16string* target = MutableTextOf(text);
  if (target == nullptr || pString == nullptr) return;
  std::optional<std::u16string> units = vq::cf::Decode(
      std::string_view(reinterpret_cast<const char*>(pString + 1), pString[0]), encoding);
  if (units) target->append(*units);
}

void CFStringInsert(CFMutableStringRef text, CFIndex index, CFStringRef inserted) {
  std::u16string* target = MutableTextOf(text);
  // An index equal to the length is allowed and inserts at the end.
  if (target == nullptr || index < 0 || static_cast<size_t>(index) > target->size()) return;
  target->insert(static_cast<size_t>(index), TextOf(inserted));
}

void CFStringDelete(CFMutableStringRef text, CFRange range) {
  std::u16string* target = MutableTextOf(text);
  if (target == nullptr || !RangeInside(range, target->size())) return;
  target->erase(static_cast<size_t>(range.location), static_cast<size_t>(range.length));
}

void CFStringReplace(CFMutableStringRef text, CFRange range, CFStringRef replacement) {
  std::u16string* target = MutableTextOf(text);
  if (target == nullptr || !RangeInside(range, target->size())) return;
  const std::u16string with(TextOf(replacement));  // replacement may be text itself
  // Replacing {1, 3} of "abcdef" with "X" gives "aXef". An empty range makes this an insertion,
  // and a NULL replacement makes it a deletion.
  target->replace(static_cast<size_t>(range.location), static_cast<size_t>(range.length), with);
}

void CFStringReplaceAll(CFMutableStringRef text, CFStringRef replacement) {
  std::u16string* target = MutableTextOf(text);
  // The new text is built in full before the assignment, so text may be its own replacement. NULL
  // empties the string.
  if (target != nullptr) *target = std::u16string(TextOf(replacement));
}
