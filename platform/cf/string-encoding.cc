// Byte encodings of strings: UTF-8, ASCII, Latin-1 and UTF-16 by hand, the 8-bit Mac Roman
// system encoding, Windows Latin-1 and Shift_JIS through ICU converters with strict
// (stop on error) callbacks, so that invalid bytes give nothing instead of replacement text
// (ICU is loaded for the first of them).
#include "platform/cf/string-encoding.h"

#include <cstring>
#include <map>
#include <memory>

#include "bytes/wipe.h"
#include "platform/cf/cf-string-object-internal.h"
#include "platform/cf/icu-functions-internal.h"

namespace vq::cf {
namespace {

// The ICU converter name for the encodings ICU converts, or nullptr.
const char* ConverterName(CFStringEncoding encoding) {
  // The encodings converted by hand get nullptr here as well, so Decode and EncodeCodePoint must
  // deal with them before they turn to ConverterFor.
  switch (encoding) {
    case kCFStringEncodingMacRoman:
      return "macintosh";
    // Japanese text of the 8-bit script system is read and written as Shift_JIS.
    case kCFStringEncodingMacJapanese:
    case kCFStringEncodingShiftJIS:
      return "Shift_JIS";
    case kCFStringEncodingWindowsLatin1:
      return "windows-1252";
    default:
      return nullptr;
  }
}

// Closes a cached converter when its thread's map is destroyed. Icu() needs no null check, since a
// converter exists only if ICU opened it.
struct ConverterCloser {
  void operator()(UConverter* converter) const { Icu()->close(converter); }
};

// One strict converter per encoding and thread, opened on first use.
UConverter* ConverterFor(CFStringEncoding encoding) {
  // A converter keeps state between calls and must not be used by two threads at once, hence one
  // map for each thread.
  thread_local std::map<CFStringEncoding, std::unique_ptr<UConverter, ConverterCloser>> cache;
  auto found = cache.find(encoding);
  if (found != cache.end()) return found->second.get();
  const char* name = ConverterName(encoding);
  const IcuFunctions* icu = Icu();
  // Failures are not cached, so an unsupported encoding goes through this lookup again on the next
  // call.
  if (name == nullptr || icu == nullptr) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = icu->open(name, &status);
  if (U_FAILURE(status)) return nullptr;
  // By default ICU puts a substitute character in place of bad input and reports success. The stop
  // callbacks turn that into an error status, which Decode and EncodeCodePoint rely on to refuse
  // it.
  icu->setToUCallBack(converter, icu->toUStop, nullptr, nullptr, nullptr, &status);
  icu->setFromUCallBack(converter, icu->fromUStop, nullptr, nullptr, nullptr, &status);
  // Keeps ICU from using fallback mappings, which would replace a character with a merely similar
  // one.
  icu->setFallback(converter, false);
  // One check covers both callback calls, because the second does nothing once status has failed.
  // The cache doesn't own the converter yet, so it has to be closed by hand.
  if (U_FAILURE(status)) {
    icu->close(converter);
    return nullptr;
  }
  // From here the map owns the converter. Callers borrow the pointer for use on this thread and
  // must not close it.
  cache.emplace(encoding, converter);
  return converter;
}

bool IsSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool DecodeUTF8(std::string_view bytes, std::u16string* out) {
  out->clear();
  // UTF-16 never needs more units than UTF-8 has bytes: sequences of one to three bytes give one
  // unit, and four bytes give two.
  out->reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      out->push_back(lead);
      ++i;
      continue;
    }
    size_t extra;
    char32_t code_point;
    char32_t minimum;
    // 0x80 to 0xBF can't start a sequence, and 0xC0 and 0xC1 could only start overlong ASCII, so
    // the range begins at 0xC2. Each branch keeps the payload bits of the lead and the smallest
    // value its length may encode.
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1, code_point = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2, code_point = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3, code_point = lead & 0x07, minimum = 0x10000;
    } else {
      return false;
    }
    // The remaining count includes the lead byte, so it has to exceed extra. E2 82 at the end of
    // the input leaves 2 bytes with extra 2 and is refused.
    if (bytes.size() - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
      // sign.
      code_point = (code_point << 6) | (next & 0x3F);
    }
    // The lead ranges alone let some bad sequences through: E0 80 80 falls below the minimum, ED
    // A0 80 gives the surrogate 0xD800, and F4 90 80 80 gives 0x110000.
    if (code_point < minimum || code_point > 0x10FFFF || IsSurrogate(code_point)) return false;
    if (code_point >= 0x10000) {
      // The 20 bits left after the subtraction are split in half: U+1F600 becomes 0xF600, which
      // gives 0xD83D and 0xDE00.
      code_point -= 0x10000;
      out->push_back(static_cast<char16_t>(0xD800 + (code_point >> 10)));
      out->push_back(static_cast<char16_t>(0xDC00 + (code_point & 0x3FF)));
    } else {
      out->push_back(static_cast<char16_t>(code_point));
    }
    i += extra + 1;
  }
  return true;
}

// Doesn't check for surrogates, so callers must filter them first: EncodeCodePoint refuses them
// and ToUTF8 replaces them. U+00E9 is written as C3 A9.
void AppendUTF8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Pairs of bytes are copied without checking surrogates, so a lone one survives into the text.
// Empty input, or a byte-order mark alone, gives empty text.
std::optional<std::u16string> DecodeUTF16(std::string_view bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  bool big_endian = false;  // the machine's order on the targets this builds for
  size_t start = 0;
  if (bytes.size() >= 2) {
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    if (b0 == 0xFF && b1 == 0xFE) {
      start = 2;
    } else if (b0 == 0xFE && b1 == 0xFF) {
      big_endian = true;
      start = 2;
    }
  }
  std::u16string text;
  text.reserve((bytes.size() - start) / 2);
  for (size_t i = start; i < bytes.size(); i += 2) {
    // For FE FF 00 41 the mark sets big_endian, so lo is 0x41, hi is 0x00 and the unit is 0x0041.
    const auto lo = static_cast<unsigned char>(bytes[big_endian ? i + 1 : i]);
    const auto hi = static_cast<unsigned char>(bytes[big_endian ? i : i + 1]);
    text.push_back(static_cast<char16_t>(hi << 8 | lo));
  }
  return text;
}

}  // namespace

// For an encoding left to ICU this opens the converter, which later calls on the same thread then
// find in the cache.
bool IsSupportedEncoding(CFStringEncoding encoding) {
  switch (encoding) {
    case kCFStringEncodingUTF8:
    case kCFStringEncodingASCII:
    case kCFStringEncodingISOLatin1:
    case kCFStringEncodingUTF16:
      return true;
    default:
      return ConverterFor(encoding) != nullptr;
  }
}

std::optional<std::u16string> Decode(std::string_view bytes, CFStringEncoding encoding) {
  std::u16string text;
  switch (encoding) {
    case kCFStringEncodingUTF8:
      if (!DecodeUTF8(bytes, &text)) return std::nullopt;
      return text;
    case kCFStringEncodingASCII:
      for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
        text.push_back(static_cast<char16_t>(c));
      }
      return text;
    case kCFStringEncodingISOLatin1:
      // Latin-1 bytes equal their code points. The cast matters where char is signed: byte 0xE9
      // would otherwise become 0xFFE9.
      for (char c : bytes) text.push_back(static_cast<unsigned char>(c));
      return text;
    case kCFStringEncodingUTF16:
      return DecodeUTF16(bytes);
    default:
      break;
  }
  UConverter* converter = ConverterFor(encoding);
  if (converter == nullptr) return std::nullopt;
  // Comes after the converter check, so that empty input in an unsupported encoding still gives
  // nothing rather than empty text.
  if (bytes.empty()) return text;
  // Allows two units for each byte and one more for the terminator; the buffer is cut to the real
  // length afterwards.
  text.resize(bytes.size() * 2 + 1);
  UErrorCode status = U_ZERO_ERROR;
  // This ICU call resets the converter before it starts, so an earlier conversion that stopped on
  // an error doesn't affect this one.
  const int32_t length = Icu()->toUChars(converter, text.data(), static_cast<int32_t>(text.size()),
                                         bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  if (U_FAILURE(status)) return std::nullopt;
  text.resize(static_cast<size_t>(length));
  return text;
}

// index must lie inside the text. Callers advance by units, which is 2 only for a complete pair,
// so a high surrogate at the very end or before an ordinary unit is handed over alone.
char32_t CodePointAt(std::u16string_view text, size_t index, size_t* units) {
  const char16_t unit = text[index];
  if (unit >= 0xD800 && unit <= 0xDBFF && index + 1 < text.size()) {
    const char16_t next = text[index + 1];
    if (next >= 0xDC00 && next <= 0xDFFF) {
      *units = 2;
      // Undoes the split in DecodeUTF8: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200,
      // which is 0x1F600.
      return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (next - 0xDC00);
    }
  }
  *units = 1;
  return unit;
}

// Nothing is appended before a refusal, so out keeps its earlier bytes when this returns false.
bool EncodeCodePoint(char32_t code_point, CFStringEncoding encoding, std::string* out) {
  switch (encoding) {
    case kCFStringEncodingUTF8:
      if (IsSurrogate(code_point)) return false;
      AppendUTF8(code_point, out);
      return true;
    case kCFStringEncodingASCII:
      if (code_point >= 0x80) return false;
      out->push_back(static_cast<char>(code_point));
      return true;
    case kCFStringEncodingISOLatin1:
      if (code_point >= 0x100) return false;
      out->push_back(static_cast<char>(code_point));
      return true;
    case kCFStringEncodingUTF16: {
      // No byte-order mark is written, units go out in the machine's byte order, and a lone
      // surrogate passes through as it is.
      char16_t units[2];
      size_t count = 1;
      if (code_point >= 0x10000) {
        units[0] = static_cast<char16_t>(0xD800 + ((code_point - 0x10000) >> 10));
        units[1] = static_cast<char16_t>(0xDC00 + ((code_point - 0x10000) & 0x3FF));
        count = 2;
      } else {
        units[0] = static_cast<char16_t>(code_point);
      }
      out->append(reinterpret_cast<const char*>(units), count * sizeof(char16_t));
      return true;
    }
    default:
      break;
  }
  UConverter* converter = ConverterFor(encoding);
  if (converter == nullptr || IsSurrogate(code_point)) return false;
  UChar units[2];
  int32_t count = 1;
  if (code_point >= 0x10000) {
    units[0] = static_cast<UChar>(0xD800 + ((code_point - 0x10000) >> 10));
    units[1] = static_cast<UChar>(0xDC00 + ((code_point - 0x10000) & 0x3FF));
    count = 2;
  } else {
    units[0] = static_cast<UChar>(code_point);
  }
  char bytes[kMostBytesPerCodePoint];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = Icu()->fromUChars(converter, bytes, sizeof bytes, units, count, &status);
  if (U_FAILURE(status)) return false;
  out->append(bytes, static_cast<size_t>(length));
  return true;
}

bool Encode(std::u16string_view text, CFStringEncoding encoding, std::string* out) {
  out->clear();
  if (!IsSupportedEncoding(encoding)) return false;
  // Room for the largest result at once, so that the bytes are not left behind in a buffer
  // given up for a larger one; should an encoding ever need more, the old buffer is wiped.
  out->reserve(text.size() * static_cast<size_t>(MaxBytesPerUnit(encoding)) +
               kMostBytesPerCodePoint);
  for (size_t i = 0; i < text.size();) {
    // With this much room before each code point, the append in EncodeCodePoint can't make the
    // string reallocate and leave its old buffer behind unwiped.
    if (out->capacity() - out->size() < kMostBytesPerCodePoint) {
      std::string larger;
      larger.reserve(2 * out->capacity() + kMostBytesPerCodePoint);
      larger.assign(*out);
      // Has to come before the swap: afterwards the old buffer belongs to larger, which frees it
      // at the end of this block.
      vq::bytes::WipeBytes(out->data(), out->size());
      out->swap(larger);
    }
    size_t units;
    const char32_t code_point = CodePointAt(text, i, &units);
    if (!EncodeCodePoint(code_point, encoding, out)) return false;
    i += units;
  }
  return true;
}

// Encode multiplies this by the number of units for its first reservation: 10 units of UTF-8
// reserve 30 bytes plus the spare room for one code point.
CFIndex MaxBytesPerUnit(CFStringEncoding encoding) {
  switch (encoding) {
    case kCFStringEncodingUTF8:
      return 3;  // a surrogate pair (2 units) takes 4 bytes, less than 2 x 3
    case kCFStringEncodingUTF16:
    case kCFStringEncodingMacJapanese:
    case kCFStringEncodingShiftJIS:
      return 2;
    default:
      return 1;
  }
}

// Can't fail, unlike Encode: a lone surrogate is written as U+FFFD, the three bytes EF BF BD.
std::string ToUTF8(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t units;
    char32_t code_point = CodePointAt(text, i, &units);
    if (IsSurrogate(code_point)) code_point = 0xFFFD;
    AppendUTF8(code_point, &bytes);
    i += units;
  }
  return bytes;
}

// When this returns false, out may hold the text decoded before the bad byte, so callers should
// not use it.
bool FromUTF8(std::string_view bytes, std::u16string* out) {
  return DecodeUTF8(bytes, out);
}

}  // namespace vq::cf
