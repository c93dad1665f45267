// Page-frame correction and placement-scale tracking over sequences of body lines.
#include "filter/page-frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "filter/line-reader.h"

namespace vqfilter {
namespace {

// Runs the lines through one corrector in order, so a scale taken from an early line still applies
// to later ones, and gives back each line as Process leaves it.
std::vector<std::string> Correct(const std::vector<std::string>& lines) {
  PageFrameCorrector frames;
  std::vector<std::string> out;
  for (const std::string& text : lines) {
    char line[kLineBufferSize];
    // Process edits its line in place, so each text is copied into a writable buffer. A text must
    // be shorter than kLineBufferSize, to leave room for the zero byte.
    std::memcpy(line, text.data(), text.size());
    line[text.size()] = '\0';
    std::size_t count = text.size();
    frames.Process(line, sizeof line, count);
    // Process updates count along with the bytes. Building the string from both makes a wrong
    // length fail the comparison too.
    out.emplace_back(line, count);
  }
  return out;
}

// The lines of in and out pair up by position, and their order matters because the scale carries
// over. The name becomes part of the test's name, so it must be unique in the suite.
struct FrameCase {
  const char* name;
  std::vector<std::string> in;
  std::vector<std::string> out;
};

// Names the case in test output.
void PrintTo(const FrameCase& c, std::ostream* os) {
  *os << c.name;
}

class PageFrameTest : public testing::TestWithParam<FrameCase> {};

// Each case starts from a new corrector at scale 1, since Correct makes its own.
TEST_P(PageFrameTest, CorrectsFrames) {
  EXPECT_EQ(Correct(GetParam().in), GetParam().out);
}

// A frame moves inwards by 1/scale on each side: x and y grow by that margin, width and height
// shrink by twice as much. At scale 0.25 the margin is 4, so 5 5 50 50 becomes 9 9 42 42. A
// rewritten line ends in CR LF whatever ended it before.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageFrameTest,
    testing::Values(
        FrameCase{"NoPlacement", {"0 0 100 200 ESPrs\n"}, {"1.00 1.00 98.00 198.00 ESPrs\r\n"}},
        FrameCase{"AfterPlacement",
                  {"10 20 translate 0.5 0.5 scale\n", "0 0 100 200 ESPrs\r\n"},
                  {"10 20 translate 0.5 0.5 scale\n", "2.00 2.00 96.00 196.00 ESPrs\r\n"}},
        FrameCase{
            "ScaleCarriesOver",
            {"0 0 translate 0.25 0.25 scale\n", "showpage\n", "5 5 50 50 ESPrs\n"},
            {"0 0 translate 0.25 0.25 scale\n", "showpage\n", "9.00 9.00 42.00 42.00 ESPrs\r\n"}},
        FrameCase{"ZeroWidthOrHeightUnchanged",
                  {"0 0 0 200 ESPrs\n", "0 0 100 0 ESPrs\n"},
                  {"0 0 0 200 ESPrs\n", "0 0 100 0 ESPrs\n"}},
        FrameCase{"ProcedureCommentAndDefinitionUnchanged",
                  {"% x y w h ESPrs - Stroke a rectangle.\n", "/ESPrs { rectstroke } bind def\n"},
                  {"% x y w h ESPrs - Stroke a rectangle.\n", "/ESPrs { rectstroke } bind def\n"}},
        FrameCase{"RestOfLineIsReplaced",
                  {"1 2 30 40 ESPrs % frame\n"},
                  {"2.00 3.00 28.00 38.00 ESPrs\r\n"}},
        // Lines with the trigger words but not the expected numbers pass unchanged.
        FrameCase{"MalformedFrameUnchanged",
                  {"0 0 100 ESPrs\n", "ESPrs\n", "a b c d ESPrs\n"},
                  {"0 0 100 ESPrs\n", "ESPrs\n", "a b c d ESPrs\n"}},
        FrameCase{"NonFiniteFrameUnchanged", {"nan 0 10 10 ESPrs\n"}, {"nan 0 10 10 ESPrs\n"}},
        // A placement without its scale, with scale 0 or not finite keeps the current scale.
        FrameCase{
            "UnusablePlacementKeepsScale",
            {"0 0 translate 0.5 0.5 scale\n", "1 1 translate scale\n", "0 0 translate 0 0 scale\n",
             "0 0 translate inf inf scale\n", "0 0 100 200 ESPrs\n"},
            {"0 0 translate 0.5 0.5 scale\n", "1 1 translate scale\n", "0 0 translate 0 0 scale\n",
             "0 0 translate inf inf scale\n", "2.00 2.00 96.00 196.00 ESPrs\r\n"}}),
    [](const testing::TestParamInfo<FrameCase>& param) { return param.param.name; });

TEST(PageFrame, PlacementAndFrameOnOneLineTakeTheNewScaleFirst) {
  // The line is both: its scale is taken, but it does not parse as a frame, so it stays.
  PageFrameCorrector frames;
  // The array has the full buffer size because a corrected frame can be longer than its source: "0
  // 0 100 200 ESPrs" and its line end grow from 18 to 30 bytes.
  char line[kLineBufferSize] = "0 0 translate 2 2 scale 0 0 10 10 ESPrs\n";
  std::size_t count = std::strlen(line);
  frames.Process(line, sizeof line, count);
  // Exact comparison works here, as 2 has an exact float form.
  EXPECT_EQ(frames.scale(), 2.0f);
  EXPECT_STREQ(line, "0 0 translate 2 2 scale 0 0 10 10 ESPrs\n");
}

}  // namespace
}  // namespace vqfilter
