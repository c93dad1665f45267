// Script byte types against ICU's Shift_JIS converter for every double-byte character it
// decodes and every single byte, the Roman and Unicode scripts, and the input language.
#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <memory>
#include <string>

#include "tests/platform/toolkit/toolkit-test-support.h"

namespace vq::toolkit::testing {
namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ScopedConverter = std::unique_ptr<UConverter, ConverterCloser>;

// ICU's Shift_JIS decoder, stopping at the first byte sequence it cannot decode.
ScopedConverter OpenShiftJis() {
  UErrorCode status = U_ZERO_ERROR;
  ScopedConverter converter(ucnv_open("Shift_JIS", &status));
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  if (converter) {
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
  }
  return converter;
}

// How many bytes of text ICU takes for its first character; 0 when it decodes none.
int FirstCharacterBytes(UConverter* converter, const char* text, int length) {
  ucnv_resetToUnicode(converter);
  UErrorCode status = U_ZERO_ERROR;
  const char* source = text;
  ucnv_getNextUChar(converter, &source, text + length, &status);
  return U_SUCCESS(status) ? static_cast<int>(source - text) : 0;
}

SInt16 TypeAt(const unsigned char* text, int offset, ScriptCode script) {
  return CharacterByteType(reinterpret_cast<Ptr>(const_cast<unsigned char*>(text)),
                           static_cast<SInt16>(offset), script);
}

// Every lead 0x81-0xFC with every trail 0x40-0xFC that ICU decodes as one double-byte
// character is a first byte followed by a last byte; where ICU takes the first byte alone,
// that byte is a character of its own.
TEST(ShiftJisByteTypes, AgreeWithIcuForEveryDoubleByteCharacter) {
  ScopedConverter converter = OpenShiftJis();
  ASSERT_TRUE(converter);
  int doubles = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const unsigned char pair[] = {static_cast<unsigned char>(lead),
                                    static_cast<unsigned char>(trail), 'z'};
      const int taken =
          FirstCharacterBytes(converter.get(), reinterpret_cast<const char*>(pair), 2);
      if (taken == 2) {
        ++doubles;
        ASSERT_EQ(TypeAt(pair, 0, smJapanese), smFirstByte) << std::hex << lead << " " << trail;
        ASSERT_EQ(TypeAt(pair, 1, smJapanese), smLastByte) << std::hex << lead << " " << trail;
        ASSERT_EQ(TypeAt(pair, 2, smJapanese), smSingleByte) << std::hex << lead << " " << trail;
      } else if (taken == 1) {
        ASSERT_EQ(TypeAt(pair, 0, smJapanese), smSingleByte) << std::hex << lead << " " << trail;
      }
    }
  }
  // JIS X 0208 alone has 6879 characters; the converter knows more (vendor and user areas).
  EXPECT_GT(doubles, 6879);
}

// Every byte ICU decodes by itself is a single-byte character; every byte that starts one of
// ICU's double-byte characters is a first byte even when nothing follows it.
TEST(ShiftJisByteTypes, AgreeWithIcuForEverySingleByte) {
  ScopedConverter converter = OpenShiftJis();
  ASSERT_TRUE(converter);
  int singles = 0;
  for (int byte = 0; byte <= 0xFF; ++byte) {
    const unsigned char text[] = {static_cast<unsigned char>(byte), 0};
    const bool single =
        FirstCharacterBytes(converter.get(), reinterpret_cast<const char*>(text), 1) == 1;
    bool starts = false;
    for (int trail = 0x40; trail <= 0xFC && !starts; ++trail) {
      const char pair[] = {static_cast<char>(byte), static_cast<char>(trail)};
      starts = FirstCharacterBytes(converter.get(), pair, 2) == 2;
    }
    ASSERT_FALSE(single && starts) << std::hex << byte;
    if (single) {
      ++singles;
      EXPECT_EQ(TypeAt(text, 0, smJapanese), smSingleByte) << std::hex << byte;
    }
    if (starts) {
      EXPECT_EQ(TypeAt(text, 0, smJapanese), smFirstByte) << std::hex << byte;
    }
  }
  EXPECT_GE(singles, 128 + 63);  // ASCII and the halfwidth katakana at least
}

TEST(ShiftJisByteTypes, OffsetsInsideATextFollowItsCharacters) {
  // a, あ (82 A0), ｱ (B1), then lead bytes used as trail bytes: 82 82 and 82 82.
  const unsigned char text[] = {'a', 0x82, 0xA0, 0xB1, 0x82, 0x82, 0x82, 0x82, 0x82};
  const SInt16 expected[] = {smSingleByte, smFirstByte, smLastByte, smSingleByte, smFirstByte,
                             smLastByte,   smFirstByte, smLastByte, smFirstByte};
  for (int i = 0; i < static_cast<int>(sizeof text); ++i) {
    EXPECT_EQ(TypeAt(text, i, smJapanese), expected[i]) << i;
  }
  EXPECT_EQ(CharacterByteType(nullptr, 0, smJapanese), smSingleByte);
  EXPECT_EQ(TypeAt(text, -1, smJapanese), smSingleByte);
}

// Roman text and UTF-8 text (the Unicode script) are judged byte by byte: every byte is a
// single-byte character, so a field's predicate sees each byte of "é" on its own.
TEST(ScriptByteTypes, RomanAndUnicodeScriptsHaveOnlySingleBytes) {
  for (ScriptCode script : {ScriptCode{smRoman}, ScriptCode{smUnicodeScript}, ScriptCode{7}}) {
    for (int byte = 0; byte <= 0xFF; ++byte) {
      const unsigned char text[] = {0x82, static_cast<unsigned char>(byte)};
      ASSERT_EQ(TypeAt(text, 0, script), smSingleByte) << script << " " << byte;
      ASSERT_EQ(TypeAt(text, 1, script), smSingleByte) << script << " " << byte;
    }
  }
  const unsigned char eAcute[] = {0xC3, 0xA9};
  EXPECT_EQ(TypeAt(eAcute, 0, smUnicodeScript), smSingleByte);
  EXPECT_EQ(TypeAt(eAcute, 1, smUnicodeScript), smSingleByte);
}

TEST(ScriptServices, LanguageAndEncodingFollowTheSystemScript) {
  struct Case {
    ScriptCode script;
    LangCode language;
    CFStringEncoding encoding;
  };
  for (const Case& c : {Case{smRoman, langEnglish, kCFStringEncodingMacRoman},
                        Case{smJapanese, langJapanese, kCFStringEncodingMacJapanese}}) {
    ScopedSystemScript script(c.script);
    EXPECT_EQ(VQGetSystemScript(), c.script);
    LangCode language = -1;
    ASSERT_EQ(GetTextServiceLanguage(&language), noErr);
    EXPECT_EQ(language, c.language);
    EXPECT_EQ(CFStringGetSystemEncoding(), c.encoding);
    EXPECT_EQ(VQScriptTextEncoding(c.script), c.encoding);
  }
  EXPECT_EQ(GetTextServiceLanguage(nullptr), paramErr);
  const ScriptCode before = VQGetSystemScript();
  EXPECT_FALSE(VQSetSystemScript(smUnicodeScript));  // not a system script
  EXPECT_FALSE(VQSetSystemScript(2));
  EXPECT_EQ(VQGetSystemScript(), before);
  EXPECT_EQ(VQScriptTextEncoding(smUnicodeScript), kCFStringEncodingUTF8);
  EXPECT_EQ(VQScriptTextEncoding(2), kCFStringEncodingInvalidId);
}

}  // namespace
}  // namespace vq::toolkit::testing
