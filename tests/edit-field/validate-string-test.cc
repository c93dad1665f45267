// ValidateString on its table of cases, and on every cut position of mixed Shift_JIS text with
// ICU as the judge of whole characters; CopyPascalString.
#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "edit-field/key-filters.h"

namespace {

Boolean AcceptAll(SInt32) {
  return true;
}

// A length-prefixed buffer of 256 bytes; nullopt stands for a null string.
struct Case {
  const char* name;
  std::optional<std::string> input;
  SInt16 script;
  SInt32 maxLen;
  KeyFilterPredicate predicate;
  std::string output;
  bool changed;
};

class ValidateStringTest : public ::testing::TestWithParam<Case> {};

TEST_P(ValidateStringTest, CleansAndCuts) {
  const Case& c = GetParam();
  if (!c.input) {
    EXPECT_FALSE(ValidateString(nullptr, c.script, c.maxLen, c.predicate));
    return;
  }
  Str255 s;
  std::memset(s, '#', sizeof s);
  s[0] = static_cast<unsigned char>(c.input->size());
  std::memcpy(s + 1, c.input->data(), c.input->size());
  EXPECT_EQ(ValidateString(s, c.script, c.maxLen, c.predicate) != 0, c.changed);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s + 1), s[0]), c.output);
}

const std::string k255(255, 'n');
const std::string kJapanese = "a\x93\xFA";  // a日 in Shift_JIS

INSTANTIATE_TEST_SUITE_P(
    Cases, ValidateStringTest,
    ::testing::Values(
        Case{"NullString", std::nullopt, smRoman, 255, AcceptAll, "", false},
        Case{"EmptyString", "", smRoman, 255, AcceptAll, "", false},
        Case{"EmptyStringMaxLenZero", "", smRoman, 0, AcceptAll, "", false},
        Case{"MaxLenZero", "abc", smRoman, 0, AcceptAll, "", true},
        Case{"MaxLenZeroNoPredicate", "abc", smRoman, 0, nullptr, "", true},
        Case{"NegativeMaxLen", "abc", smRoman, -4, nullptr, "", true},
        Case{"AcceptAllUnchanged", "Job 42!", smRoman, 255, AcceptAll, "Job 42!", false},
        Case{"Full255Unchanged", k255, smRoman, 255, AcceptAll, k255, false},
        Case{"AlphaNumericDropsTheDash", "a-b", smRoman, 255, AlphaNumericKeyFilter, "ab", true},
        Case{"NumericKeepsDigits", "1a2 3", smRoman, 255, NumericKeyFilter, "123", true},
        Case{"WideCharDropsQuotes", "say \"hi\"", smRoman, 255, WideCharKeyFilter, "say hi", true},
        Case{"LongerThanMaxLenIsCut", "abcdef", smRoman, 4, AcceptAll, "abcd", true},
        Case{"NoPredicateOnlyCuts", "a-b-c", smRoman, 4, nullptr, "a-b-", true},
        Case{"NoPredicateShortEnough", "a-b", smRoman, 9, nullptr, "a-b", false},
        Case{"FilterThenCut", "a-b-c-d", smRoman, 3, AlphaNumericKeyFilter, "abc", true},
        // A cut between the two bytes of a character drops its first byte too.
        Case{"CutInsideDoubleByte", kJapanese, smJapanese, 2, AcceptAll, "a", true},
        Case{"CutInsideDoubleByteNoPredicate", kJapanese, smJapanese, 2, nullptr, "a", true},
        Case{"DoubleByteFits", kJapanese, smJapanese, 3, AcceptAll, kJapanese, false},
        // Double-byte characters are kept without asking the predicate.
        Case{"DoubleBytesPassAnyPredicate",
             "1-\x93\xFA"
             "2",
             smJapanese, 255, NumericKeyFilter,
             "1\x93\xFA"
             "2",
             true},
        Case{"HalfwidthKatakanaIsAskedAbout",
             "\xB1"
             "1",
             smJapanese, 255, NumericKeyFilter, "1", true},
        Case{"LoneFirstByteAtTheEndIsDropped", "ab\x93", smJapanese, 255, nullptr, "ab", true},
        // The predicate is given byte values 0-255: 0x80 is 128, which AsciiKeyFilter refuses
        // although it passes the key (-128) when it is typed.
        Case{"AsciiRemovesByte80", "a\x80z", smRoman, 255, AsciiKeyFilter, "az", true},
        // Roman and UTF-8 text are judged byte by byte.
        Case{"RomanBytesAskedOneByOne", "\x93\xFA", smRoman, 255, AsciiKeyFilter, "", true},
        Case{"Utf8AlphaNumericLosesEAcute", "caf\xC3\xA9", smUnicodeScript, 255,
             AlphaNumericKeyFilter, "caf", true},
        Case{"Utf8WideCharKeepsEAcute", "caf\xC3\xA9", smUnicodeScript, 255, WideCharKeyFilter,
             "caf\xC3\xA9", false}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// Offsets at which ICU's Shift_JIS converter ends a character of text (0 first); nothing when
// the text is not whole Shift_JIS characters.
std::optional<std::vector<size_t>> CharacterEnds(const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open("Shift_JIS", &status));
  if (U_FAILURE(status)) return std::nullopt;
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  std::vector<size_t> ends{0};
  const char* source = text.data();
  const char* limit = text.data() + text.size();
  while (source < limit) {
    ucnv_getNextUChar(converter.get(), &source, limit, &status);
    if (U_FAILURE(status)) return std::nullopt;
    ends.push_back(static_cast<size_t>(source - text.data()));
  }
  return ends;
}

// Mixed Shift_JIS text of 250 bytes: ASCII, double-byte characters (one with a trail byte in
// the ASCII range, one whose trail byte is itself a possible first byte) and halfwidth kana.
std::string MixedText() {
  const std::string piece =
      "a\x93\xFA"
      "b\x96\x7B\xB1\x8C\xEA"
      "cd\x82\xA0\x83\x41\x88\x9F";
  std::string text;
  while (text.size() + piece.size() <= 250) text += piece;
  return text;
}

// Every cut of the text leaves whole characters: the longest run of them that fits.
TEST(ValidateStringCuts, NeverLeaveHalfADoubleByteCharacter) {
  const std::string text = MixedText();
  const std::optional<std::vector<size_t>> ends = CharacterEnds(text);
  ASSERT_TRUE(ends) << "the test text must be Shift_JIS";
  for (KeyFilterPredicate predicate : {KeyFilterPredicate{nullptr}, KeyFilterPredicate{AcceptAll},
                                       KeyFilterPredicate{WideCharKeyFilter}}) {
    for (SInt32 maxLen = 0; maxLen <= static_cast<SInt32>(text.size()) + 1; ++maxLen) {
      Str255 s;
      s[0] = static_cast<unsigned char>(text.size());
      std::memcpy(s + 1, text.data(), text.size());
      const bool changed = ValidateString(s, smJapanese, maxLen, predicate) != 0;
      const std::string result(reinterpret_cast<const char*>(s + 1), s[0]);
      size_t expected = 0;
      for (size_t end : *ends) {
        if (end <= static_cast<size_t>(maxLen)) expected = end;
      }
      ASSERT_EQ(result, text.substr(0, expected)) << "maxLen " << maxLen;
      ASSERT_TRUE(CharacterEnds(result)) << "maxLen " << maxLen;
      ASSERT_EQ(changed, expected != text.size()) << "maxLen " << maxLen;
    }
  }
}

// With single bytes removed as well, what is left decodes strictly at every cut.
TEST(ValidateStringCuts, FilteredTextStaysWholeCharacters) {
  std::string text;
  while (text.size() < 240)
    text +=
        "-1\x93\xFA"
        "x\x82\xA0"
        "2";
  for (SInt32 maxLen = 0; maxLen <= 256; ++maxLen) {
    Str255 s;
    s[0] = static_cast<unsigned char>(text.size());
    std::memcpy(s + 1, text.data(), text.size());
    ValidateString(s, smJapanese, maxLen, NumericKeyFilter);
    const std::string result(reinterpret_cast<const char*>(s + 1), s[0]);
    ASSERT_LE(static_cast<SInt32>(result.size()), maxLen);
    ASSERT_TRUE(CharacterEnds(result)) << "maxLen " << maxLen;
    ASSERT_EQ(result.find_first_of("-x"), std::string::npos) << "maxLen " << maxLen;
  }
}

TEST(CopyPascalString, CopiesTheLengthAndThatManyBytes) {
  Str255 source = {3, 'a', 'b', 'c', 'd'};
  Str255 destination;
  std::memset(destination, '#', sizeof destination);
  EXPECT_EQ(CopyPascalString(destination, source), destination);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(destination), 5), std::string("\x03"
                                                                              "abc#"));
  Str255 full;
  full[0] = 255;
  std::memset(full + 1, 'f', 255);
  CopyPascalString(destination, full);
  EXPECT_EQ(std::memcmp(destination, full, 256), 0);
  EXPECT_EQ(CopyPascalString(nullptr, source), nullptr);
  EXPECT_EQ(CopyPascalString(destination, nullptr), destination);
}

}  // namespace
