// Tests of the pane forms of the hex text codec: digits, terminators, odd lengths, the formula
// for characters that aren't hex digits, and missing arguments.
#include "credentials/hex-codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/credentials/test-bytes.h"

namespace {

using vq::credentials::testing::Bytes;
using vq::credentials::testing::FromHex;

// Runs VQCStringEncode and VQCStringDecode on buffers filled beforehand with marker bytes, so that
// a missing terminator or a write past the end shows up. Both functions return the count they
// wrote without the terminator, which needs one more place in the output. The encoder is checked
// alone and then together with the decoder over the 256 byte values, and the decoder also goes
// through a table of texts and the bytes expected from them.
TEST(CredentialsHexEncode, WritesTwoUpperCaseDigitsPerByteAndATerminator) {
  const uint8_t bytes[] = {0x00, 0x7F, 0xFF};
  char text[8];
  std::memset(text, '#', sizeof text);
  EXPECT_EQ(VQCStringEncode(bytes, text, 3), 6);
  EXPECT_STREQ(text, "007FFF");
}

TEST(CredentialsHexEncode, EveryByteValueRoundTrips) {
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  // 256 bytes give 512 digits, and the 513th place takes the terminator.
  std::string text(513, '#');
  ASSERT_EQ(VQCStringEncode(all.data(), text.data(), 256), 512);
  EXPECT_EQ(text.substr(0, 8), "00010203");
  EXPECT_EQ(text.substr(2 * 0xAB, 2), "AB");
  Bytes back(257, 0x55);
  ASSERT_EQ(VQCStringDecode(text.c_str(), back.data(), 512), 256);
  EXPECT_EQ(Bytes(back.begin(), back.begin() + 256), all);
  EXPECT_EQ(back[256], 0);
}

TEST(CredentialsHexEncode, EmptyAndMissingArguments) {
  const uint8_t byte = 0x12;
  char text[4] = "xyz";
  EXPECT_EQ(VQCStringEncode(&byte, text, 0), 0);
  EXPECT_STREQ(text, "");
  std::strcpy(text, "xyz");
  EXPECT_EQ(VQCStringEncode(&byte, text, -5), 0);
  EXPECT_STREQ(text, "");
  std::strcpy(text, "xyz");
  // A null source leaves the output as it was, unlike a count of 0 or below, which empties it;
  // hence the refill just before.
  EXPECT_EQ(VQCStringEncode(nullptr, text, 1), 0);
  EXPECT_STREQ(text, "xyz");  // untouched
  EXPECT_EQ(VQCStringEncode(&byte, nullptr, 1), 0);
}

struct DecodeCase {
  const char* text;
  // Characters to decode, which may be fewer than text holds. An odd count rounds up, so 3
  // characters give 2 bytes.
  int32_t length;
  const char* bytes;  // expected bytes in hex
};

class CredentialsHexDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(CredentialsHexDecode, DecodesPairsByTheDigitFormula) {
  const DecodeCase& c = GetParam();
  const Bytes expected = FromHex(c.bytes);
  Bytes out(expected.size() + 4, 0x55);
  EXPECT_EQ(VQCStringDecode(c.text, out.data(), c.length), static_cast<int32_t>(expected.size()));
  EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<long>(expected.size())), expected);
  EXPECT_EQ(out[expected.size()], 0) << "terminator after the last byte";
  EXPECT_EQ(out[expected.size() + 1], 0x55) << "nothing written past the terminator";
}

// In "ABC" the missing digit is read from the terminator: 16 * 12 + (0 - 48) = 144, which is 90 in
// hex. In "ab" the letters count 97 - 55 = 42 and 43, and 16 * 42 + 43 = 715 leaves 203, or cb, in
// a byte.
INSTANTIATE_TEST_SUITE_P(
    Table, CredentialsHexDecode,
    ::testing::Values(DecodeCase{"C3A9", 4, "c3a9"},  // UTF-8 of e-acute
                      DecodeCase{"ABC", 3, "ab90"},   // last digit with the terminator
                      DecodeCase{"ab", 2, "cb"},      // lower case counts 42 + ...
                      DecodeCase{"AB", 2, "ab"},      //
                      DecodeCase{"0123456789ABCDEF", 16, "0123456789abcdef"},
                      DecodeCase{"C3A9FF", 4, "c3a9"},    // only length characters
                      DecodeCase{"G!", 2, "f1"},          // 16 * 16 + (33 - 48)
                      DecodeCase{"\xff\xff", 2, "48"}));  // (16 * 200 + 200) mod 256

TEST(CredentialsHexDecodeEdges, EmptyAndMissingArguments) {
  uint8_t out[4] = {9, 9, 9, 9};
  EXPECT_EQ(VQCStringDecode("AB", out, 0), 0);
  EXPECT_EQ(out[0], 0);
  out[0] = 9;
  EXPECT_EQ(VQCStringDecode("AB", out, -1), 0);
  EXPECT_EQ(out[0], 0);
  out[0] = 9;
  EXPECT_EQ(VQCStringDecode(nullptr, out, 2), 0);
  EXPECT_EQ(out[0], 9);  // untouched
  EXPECT_EQ(VQCStringDecode("AB", nullptr, 2), 0);
}

}  // namespace
