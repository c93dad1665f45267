// Strings: UTF-16 lengths, strict decoding, conversion into fixed buffers, encodings,
// mutation, comparison, and NFC against Unicode's own normalisation test vectors.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cf/cf.h"

namespace {

using vq::ScopedCF;

// Checks strings at the level of UTF-16 units and encoded bytes. UTF8 and ToUTF8 convert between
// UTF-8 bytes and strings, while Units copies the stored units, so a test can see exactly what a
// string holds. Decoding is driven by a table of byte sequences, and normalisation by Unicode's
// data file, which ParseColumn and Normalized turn into comparable unit sequences. String lengths
// and ranges count UTF-16 units, whereas buffer sizes count bytes and include any terminator or
// Pascal length byte.
std::u16string Units(CFStringRef text) {
  std::u16string units(static_cast<size_t>(CFStringGetLength(text)), u'\0');
  CFStringGetCharacters(text, CFRangeMake(0, CFStringGetLength(text)),
                        reinterpret_cast<UniChar*>(units.data()));
  return units;
}

// Gives an empty holder when the bytes are not valid UTF-8, and reads only up to the first zero
// byte.
ScopedCF<CFStringRef> UTF8(const char* text) {
  return ScopedCF<CFStringRef>(CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8));
}

// Fails the running test if the text has no UTF-8 form or does not fit 1024 bytes with its
// terminator.
std::string ToUTF8(CFStringRef text) {
  char buffer[1024];
  EXPECT_TRUE(CFStringGetCString(text, buffer, sizeof buffer, kCFStringEncodingUTF8));
  return buffer;
}

TEST(StringLength, CountsUTF16UnitsIncludingSurrogatePairs) {
  // U+1F600 takes two UTF-16 units, U+00E9 one, U+4E2D one.
  ScopedCF<CFStringRef> text = UTF8("a\xF0\x9F\x98\x80\xC3\xA9\xE4\xB8\xAD");
  ASSERT_TRUE(text);
  // One unit for the letter a, two for the emoji and one for each of the other two characters: 1 +
  // 2 + 1 + 1 = 5.
  EXPECT_EQ(CFStringGetLength(text.get()), 5);
  // 0x1F600 - 0x10000 is 0xF600; its top bits, 0x3D, give 0xD83D, and its low ten bits, 0x200,
  // give 0xDE00.
  EXPECT_EQ(CFStringGetCharacterAtIndex(text.get(), 1), 0xD83D);
  EXPECT_EQ(CFStringGetCharacterAtIndex(text.get(), 2), 0xDE00);
  // The range counts units, so the tail starts at 3, after both halves of the pair.
  ScopedCF<CFStringRef> tail(CFStringCreateWithSubstring(nullptr, text.get(), CFRangeMake(3, 2)));
  EXPECT_EQ(ToUTF8(tail.get()), "\xC3\xA9\xE4\xB8\xAD");
  // Units 4 and 5 are asked for but the last index is 4; the call gives null, not a shortened
  // string.
  EXPECT_EQ(CFStringCreateWithSubstring(nullptr, text.get(), CFRangeMake(4, 2)), nullptr);
}

// One byte sequence and whether it must decode in the given encoding. The bytes come from string
// literals, so a zero byte would end them early.
struct BytesCase {
  const char* name;
  std::string bytes;
  CFStringEncoding encoding;
  bool valid;
};

// Holds no state; it only ties the test body to the BytesCase parameter.
class StringFromBytes : public testing::TestWithParam<BytesCase> {};

TEST_P(StringFromBytes, GivesNothingForInvalidBytes) {
  const BytesCase& c = GetParam();
  // The length is passed explicitly, so truncated sequences end exactly where the row says. The
  // last argument says that the bytes are not an external representation, so no byte order mark is
  // expected.
  ScopedCF<CFStringRef> text(
      CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(c.bytes.data()),
                              static_cast<CFIndex>(c.bytes.size()), c.encoding, false));
  EXPECT_EQ(static_cast<bool>(text), c.valid);
}

// The UTF-8 rows sit on both sides of the limits: F4 8F BF BF is U+10FFFF, the last code point,
// and F4 90 80 80 would be U+110000. C0 AF and E0 80 AF are longer spellings of a slash, and ED A0
// 80 would be the surrogate U+D800. Mac Roman assigns a character to every byte, so its row cannot
// fail, while one byte is only half a UTF-16 unit.
INSTANTIATE_TEST_SUITE_P(
    Table, StringFromBytes,
    testing::Values(BytesCase{"ascii", "plain", kCFStringEncodingUTF8, true},
                    BytesCase{"two_byte", "\xC3\xA9", kCFStringEncodingUTF8, true},
                    BytesCase{"four_byte", "\xF0\x9F\x98\x80", kCFStringEncodingUTF8, true},
                    BytesCase{"max_code_point", "\xF4\x8F\xBF\xBF", kCFStringEncodingUTF8, true},
                    BytesCase{"truncated", "\xC3", kCFStringEncodingUTF8, false},
                    BytesCase{"lone_continuation", "\x80", kCFStringEncodingUTF8, false},
                    BytesCase{"overlong_slash", "\xC0\xAF", kCFStringEncodingUTF8, false},
                    BytesCase{"overlong_three", "\xE0\x80\xAF", kCFStringEncodingUTF8, false},
                    BytesCase{"surrogate", "\xED\xA0\x80", kCFStringEncodingUTF8, false},
                    BytesCase{"above_max", "\xF4\x90\x80\x80", kCFStringEncodingUTF8, false},
                    BytesCase{"ff_byte", "ab\xFF", kCFStringEncodingUTF8, false},
                    BytesCase{"ascii_high", "caf\xE9", kCFStringEncodingASCII, false},
                    BytesCase{"ascii_ok", "cafe", kCFStringEncodingASCII, true},
                    BytesCase{"mac_roman_any", "\x8E\xA5\xFF", kCFStringEncodingMacRoman, true},
                    BytesCase{"sjis_hiragana", "\x82\xA0", kCFStringEncodingShiftJIS, true},
                    BytesCase{"sjis_cut", "\x82", kCFStringEncodingShiftJIS, false},
                    BytesCase{"utf16_odd", "a", kCFStringEncodingUTF16, false}),
    [](const testing::TestParamInfo<BytesCase>& param_info) { return param_info.param.name; });

TEST(StringFromBytes, CStringStopsAtZeroAndRejectsInvalid) {
  // The literal holds five characters, but a C string ends at the zero, which leaves "ab".
  EXPECT_EQ(CFStringGetLength(UTF8("ab\0cd").get()), 2);
  EXPECT_FALSE(UTF8("\xC3\x28"));
  EXPECT_EQ(CFStringCreateWithCString(nullptr, nullptr, kCFStringEncodingUTF8), nullptr);
}

TEST(StringEncoding, MacRomanAndShiftJISMapThroughTheirTables) {
  // Mac Roman: 0x8E is e acute, 0xA5 the bullet; Shift_JIS 0x82 0xA0 is hiragana a.
  ScopedCF<CFStringRef> roman(
      CFStringCreateWithCString(nullptr, "\x8E\xA5", kCFStringEncodingMacRoman));
  EXPECT_EQ(Units(roman.get()), u"\u00E9\u2022");
  EXPECT_EQ(CFStringGetSystemEncoding(), kCFStringEncodingMacRoman);
  char buffer[8];
  ASSERT_TRUE(CFStringGetCString(roman.get(), buffer, sizeof buffer, kCFStringEncodingMacRoman));
  EXPECT_STREQ(buffer, "\x8E\xA5");
  // Decoded under one Japanese encoding name and encoded back under the other, which shows that
  // both map this character to the same bytes.
  ScopedCF<CFStringRef> kana(
      CFStringCreateWithCString(nullptr, "\x82\xA0", kCFStringEncodingMacJapanese));
  EXPECT_EQ(Units(kana.get()), u"\u3042");
  ASSERT_TRUE(CFStringGetCString(kana.get(), buffer, sizeof buffer, kCFStringEncodingShiftJIS));
  EXPECT_STREQ(buffer, "\x82\xA0");
  // A character outside Mac Roman cannot be converted.
  EXPECT_FALSE(CFStringGetCString(kana.get(), buffer, sizeof buffer, kCFStringEncodingMacRoman));
}

TEST(StringGetCString, FailsWhenTextAndTerminatorDoNotFit) {
  ScopedCF<CFStringRef> text = UTF8("caf\xC3\xA9");  // 5 UTF-8 bytes
  char buffer[16];
  // Five bytes of text need six with the terminator, so size 5 fails and size 6 is the smallest
  // that works.
  EXPECT_FALSE(CFStringGetCString(text.get(), buffer, 5, kCFStringEncodingUTF8));
  ASSERT_TRUE(CFStringGetCString(text.get(), buffer, 6, kCFStringEncodingUTF8));
  EXPECT_STREQ(buffer, "caf\xC3\xA9");
  // The buffer is large enough here; the failure comes from the accented letter, which ASCII
  // lacks.
  EXPECT_FALSE(CFStringGetCString(text.get(), buffer, sizeof buffer, kCFStringEncodingASCII));
  EXPECT_FALSE(CFStringGetCString(nullptr, buffer, sizeof buffer, kCFStringEncodingUTF8));

  // 255 bytes fit a 256-byte buffer, 256 do not.
  const std::string long_text(255, 'x');
  char big[256];
  EXPECT_TRUE(CFStringGetCString(UTF8(long_text.c_str()).get(), big, 256, kCFStringEncodingUTF8));
  EXPECT_FALSE(
      CFStringGetCString(UTF8((long_text + "y").c_str()).get(), big, 256, kCFStringEncodingUTF8));
}

TEST(StringGetCString, LoneSurrogateHasNoUTF8Form) {
  // 0xD800 is the first half of a pair and has no second half after it. A string can hold it, but
  // UTF-8 has no encoding for surrogates, so the conversion must fail and not write a substitute.
  const UniChar units[] = {'a', 0xD800, 'b'};
  ScopedCF<CFStringRef> text(CFStringCreateWithCharacters(nullptr, units, 3));
  char buffer[16];
  EXPECT_FALSE(CFStringGetCString(text.get(), buffer, sizeof buffer, kCFStringEncodingUTF8));
}

TEST(StringGetBytes, ReplacesOrStopsAtUnconvertibleCharacters) {
  ScopedCF<CFStringRef> text = UTF8("a\xC3\xA9z");
  UInt8 buffer[8];
  CFIndex used = 0;
  // The return value counts the units converted and used counts the bytes written. With '?' as the
  // replacement, all three units are consumed.
  EXPECT_EQ(CFStringGetBytes(text.get(), CFRangeMake(0, 3), kCFStringEncodingASCII, '?', false,
                             buffer, sizeof buffer, &used),
            3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), static_cast<size_t>(used)), "a?z");
  // A replacement byte of 0 means none is allowed, so conversion stops before the accented letter,
  // after one unit and one byte.
  EXPECT_EQ(CFStringGetBytes(text.get(), CFRangeMake(0, 3), kCFStringEncodingASCII, 0, false,
                             buffer, sizeof buffer, &used),
            1);
  EXPECT_EQ(used, 1);
  // Measuring only, and a buffer too small for the second character.
  EXPECT_EQ(CFStringGetBytes(text.get(), CFRangeMake(0, 3), kCFStringEncodingUTF8, 0, false,
                             nullptr, 0, &used),
            3);
  // With no buffer the bytes are only counted: 1 + 2 + 1 = 4.
  EXPECT_EQ(used, 4);
  // After the first letter one byte is left, but the next character needs two; no part of it is
  // written.
  EXPECT_EQ(CFStringGetBytes(text.get(), CFRangeMake(0, 3), kCFStringEncodingUTF8, 0, false, buffer,
                             2, &used),
            1);
  EXPECT_EQ(used, 1);
}

TEST(StringGetMaximumSize, BoundsEveryEncoding) {
  // Three bytes a unit are enough: a character of one unit takes at most three bytes, and a
  // four-byte character occupies two units.
  EXPECT_EQ(CFStringGetMaximumSizeForEncoding(10, kCFStringEncodingUTF8), 30);
  EXPECT_EQ(CFStringGetMaximumSizeForEncoding(10, kCFStringEncodingASCII), 10);
  EXPECT_EQ(CFStringGetMaximumSizeForEncoding(10, kCFStringEncodingMacRoman), 10);
  EXPECT_EQ(CFStringGetMaximumSizeForEncoding(10, kCFStringEncodingUTF16), 20);
  // The bound holds for text of four-byte characters.
  ScopedCF<CFStringRef> emoji = UTF8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
  // Two emoji are four units, so the bound is 12 for the 8 bytes they really take.
  EXPECT_GE(
      CFStringGetMaximumSizeForEncoding(CFStringGetLength(emoji.get()), kCFStringEncodingUTF8), 8);
}

TEST(StringPascal, RoundTripsAndRefusesLongText) {
  // The first byte of a Pascal string is its length, and there is no terminator.
  const unsigned char pascal[] = {3, 'a', 'b', 'c'};
  ScopedCF<CFStringRef> text(
      CFStringCreateWithPascalString(nullptr, pascal, kCFStringEncodingASCII));
  EXPECT_EQ(Units(text.get()), u"abc");
  Str255 out;
  ASSERT_TRUE(CFStringGetPascalString(text.get(), out, sizeof out, kCFStringEncodingASCII));
  EXPECT_EQ(0, std::memcmp(out, pascal, 4));
  // Three letters and the length byte need four bytes, so a size of 3 is refused.
  EXPECT_FALSE(CFStringGetPascalString(text.get(), out, 3, kCFStringEncodingASCII));
  // A single length byte cannot express more than 255, so 256 characters have no Pascal form.
  const std::string long_text(256, 'x');
  EXPECT_FALSE(CFStringGetPascalString(UTF8(long_text.c_str()).get(), out, sizeof out,
                                       kCFStringEncodingASCII));
}

TEST(StringMutable, AppendsInsertsDeletesAndReplaces) {
  ScopedCF<CFMutableStringRef> text(CFStringCreateMutable(nullptr, 0));
  CFStringAppend(text.get(), CFSTR("world"));
  CFStringInsert(text.get(), 0, CFSTR("hello "));
  CFStringAppendCString(text.get(), "!", kCFStringEncodingASCII);
  EXPECT_EQ(Units(text.get()), u"hello world!");
  // Removes the six units from index 5, the space and "world", leaving "hello!".
  CFStringDelete(text.get(), CFRangeMake(5, 6));
  EXPECT_EQ(Units(text.get()), u"hello!");
  CFStringReplace(text.get(), CFRangeMake(0, 5), CFSTR("bye"));
  EXPECT_EQ(Units(text.get()), u"bye!");
  // The replacement is the string itself, so its text must not be cleared before it has been read.
  CFStringReplaceAll(text.get(), text.get());
  EXPECT_EQ(Units(text.get()), u"bye!");
  // Immutable strings are not changed.
  ScopedCF<CFStringRef> fixed = UTF8("fixed");
  // The cast gets past the compiler, but the object decides: the append is ignored.
  CFStringAppend(const_cast<CFMutableStringRef>(fixed.get()), CFSTR("x"));
  EXPECT_EQ(Units(fixed.get()), u"fixed");
  ScopedCF<CFMutableStringRef> copy(CFStringCreateMutableCopy(nullptr, 0, fixed.get()));
  CFStringAppend(copy.get(), CFSTR("!"));
  EXPECT_EQ(Units(copy.get()), u"fixed!");
}

TEST(StringCompare, ExactCaseInsensitiveAndNumeric) {
  EXPECT_EQ(CFStringCompare(CFSTR("abc"), CFSTR("abc"), 0), kCFCompareEqualTo);
  // Without options the code units decide: 'a' is 0x61 and 'A' is 0x41, so the lower-case text is
  // greater.
  EXPECT_EQ(CFStringCompare(CFSTR("abc"), CFSTR("ABC"), 0), kCFCompareGreaterThan);
  EXPECT_EQ(CFStringCompare(CFSTR("abc"), CFSTR("ABC"), kCFCompareCaseInsensitive),
            kCFCompareEqualTo);
  EXPECT_EQ(CFStringCompare(CFSTR("ab"), CFSTR("abc"), 0), kCFCompareLessThan);
  // The digits compare as the numbers 9 and 10; unit by unit '9' is above '1' and the order would
  // be reversed.
  EXPECT_EQ(CFStringCompare(CFSTR("file9"), CFSTR("file10"), kCFCompareNumerically),
            kCFCompareLessThan);
  // A literal and a string built at run time are equal by content, though they need not be the
  // same object.
  EXPECT_TRUE(CFEqual(CFSTR("A4"), UTF8("A4").get()));
  EXPECT_FALSE(CFEqual(CFSTR("A4"), CFSTR("a4")));
  EXPECT_EQ(CFStringFind(CFSTR("Tray 1"), CFSTR("ray"), 0).location, 1);
  EXPECT_EQ(CFStringFind(CFSTR("Tray 1"), CFSTR("RAY"), kCFCompareCaseInsensitive).location, 1);
  EXPECT_EQ(CFStringFind(CFSTR("Tray 1"), CFSTR("x"), 0).location, kCFNotFound);
  EXPECT_TRUE(CFStringHasPrefix(CFSTR("PageSize"), CFSTR("Page")));
  // Skips leading white space, takes the sign and digits, and stops at the first other character.
  // Text without a number gives 0, so the result alone cannot tell "x" from "0".
  EXPECT_EQ(CFStringGetIntValue(CFSTR("  -42abc")), -42);
  EXPECT_EQ(CFStringGetIntValue(CFSTR("x")), 0);
}

TEST(StringConstant, LiteralsAreInternedAndImmortal) {
  CFStringRef a = CFSTR("PMPrinterInfoTicket");
  // Compares pointers: the same literal text gives the same object.
  EXPECT_EQ(a, CFSTR("PMPrinterInfoTicket"));
  const CFIndex count = CFGetRetainCount(a);
  // Two releases without a matching retain would overrun an ordinary object's count; for a literal
  // the count must stay as it was.
  CFRelease(a);
  CFRelease(a);
  EXPECT_EQ(CFGetRetainCount(a), count);
  EXPECT_EQ(CFGetTypeID(a), CFStringGetTypeID());
}

TEST(StringNormalize, ComposesToNFC) {
  // CC 81 is U+0301, the combining acute accent, so the text starts as two units. Form C joins
  // them into one and form D splits them again, both in place.
  ScopedCF<CFMutableStringRef> text(CFStringCreateMutableCopy(nullptr, 0, UTF8("e\xCC\x81").get()));
  CFStringNormalize(text.get(), kCFStringNormalizationFormC);
  EXPECT_EQ(Units(text.get()), u"\u00E9");
  CFStringNormalize(text.get(), kCFStringNormalizationFormD);
  EXPECT_EQ(Units(text.get()), u"e\u0301");
}

// Parses one column of NormalizationTest.txt (code points in hex, space separated).
std::u16string ParseColumn(const std::string& column) {
  std::u16string text;
  std::istringstream in(column);
  std::string hex;
  // Reads until no code point is left in the column.
  while (in >> hex) {
    const char32_t c = static_cast<char32_t>(std::stoul(hex, nullptr, 16));
    // Code points above the 16-bit range are split into a surrogate pair, since strings are
    // compared by unit. For 1D15E the offset is 0xD15E, which gives 0xD834 and 0xDD5E.
    if (c >= 0x10000) {
      text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      text.push_back(static_cast<char16_t>(c));
    }
  }
  return text;
}

// Loads the units into a fresh mutable string, normalises it in place and returns its units. The
// length is passed explicitly and no encoding is involved, so the comparison is exact.
std::u16string Normalized(const std::u16string& source, CFStringNormalizationForm form) {
  ScopedCF<CFMutableStringRef> text(CFStringCreateMutable(nullptr, 0));
  CFStringAppendCharacters(text.get(), reinterpret_cast<const UniChar*>(source.data()),
                           static_cast<CFIndex>(source.size()));
  CFStringNormalize(text.get(), form);
  return Units(text.get());
}

// Unicode's conformance vectors: c2 = NFC(c1) = NFC(c2) = NFC(c3), c4 = NFC(c4) = NFC(c5),
// c3 = NFD(c1) = NFD(c2) = NFD(c3), c5 = NFD(c4) = NFD(c5).
TEST(StringNormalize, PassesUnicodeConformanceVectors) {
  std::ifstream file(VQ_NORMALIZATION_TEST_FILE);
  // The data file is optional: without it the test is reported as skipped, not failed.
  if (!file) GTEST_SKIP() << "no " << VQ_NORMALIZATION_TEST_FILE << " (run scripts/setup.sh)";
  std::string line;
  int checked = 0;
  while (std::getline(file, line)) {
    // Passes over blank lines, comments and the @ lines that head each part of the file.
    if (line.empty() || line[0] == '#' || line[0] == '@') continue;
    std::vector<std::u16string> c;
    std::istringstream fields(line);
    std::string field;
    // Only the first five columns matter. Testing k first stops the reading there, so whatever
    // follows them on the line is ignored.
    for (int k = 0; k < 5 && std::getline(fields, field, ';'); ++k) c.push_back(ParseColumn(field));
    ASSERT_EQ(c.size(), 5u) << line;
    // The vector counts from 0, so c[1] is the c2 of the rules above, c[2] is c3, and so on.
    // ASSERT ends the test at the first mismatch and prints the line at fault.
    for (int k : {0, 1, 2}) ASSERT_EQ(Normalized(c[k], kCFStringNormalizationFormC), c[1]) << line;
    for (int k : {3, 4}) ASSERT_EQ(Normalized(c[k], kCFStringNormalizationFormC), c[3]) << line;
    for (int k : {0, 1, 2}) ASSERT_EQ(Normalized(c[k], kCFStringNormalizationFormD), c[2]) << line;
    for (int k : {3, 4}) ASSERT_EQ(Normalized(c[k], kCFStringNormalizationFormD), c[4]) << line;
    ++checked;
  }
  // Without this, an empty or cut-off data file would pass with hardly anything checked.
  EXPECT_GT(checked, 10000);
}

}  // namespace
