// The filter's hex decoder.
#include "filter/hex-decode.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vqfilter {
namespace {

struct HexCase {
  const char* text;
  std::string bytes;
};

// Names the case in test output.
void PrintTo(const HexCase& c, std::ostream* os) {
  *os << c.text;
}

class HexDecodeTest : public testing::TestWithParam<HexCase> {};

TEST_P(HexDecodeTest, DecodesPairs) {
  unsigned char out[64];
  std::fill(std::begin(out), std::end(out), 0xEE);
  const int count = VQCStringDecode(GetParam().text, out);
  ASSERT_EQ(count, static_cast<int>(GetParam().bytes.size()));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), count), GetParam().bytes);
  EXPECT_EQ(out[count], 0) << "a zero byte follows the decoded bytes";
}

INSTANTIATE_TEST_SUITE_P(Cases, HexDecodeTest,
                         testing::Values(HexCase{"", ""}, HexCase{"C3A9", "\xC3\xA9"},
                                         HexCase{"007FFF", std::string("\x00\x7F\xFF", 3)},
                                         // The last digit of an odd text pairs with the
                                         // terminator, whose value by the formula is -48.
                                         HexCase{"ABC", "\xAB\x90"},
                                         // Lower case is not hex to this decoder: 'a' counts 42.
                                         HexCase{"ab", "\xCB"}));

TEST(HexDecode, MissingPointersGiveZero) {
  unsigned char out[4] = {1, 2, 3, 4};
  EXPECT_EQ(VQCStringDecode(nullptr, out), 0);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(VQCStringDecode("AB", nullptr), 0);
}

}  // namespace
}  // namespace vqfilter
