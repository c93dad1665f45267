// Reading %f formats without stdio, checked against the C library's own sscanf: the same
// count and the same values (bit for bit) on a table of awkward numbers and on many generated
// lines.
#include "filter/float-scan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace vqfilter {
namespace {

// The formats the filter reads with, and a few that reach the other paths of the format walk.
const char* const kFormats[] = {
    "%f %f translate %f %f scale", "%f %f %f %f ESPrs", "%f", "%f%f", " x%f", "%fy %f",
};

bool SameFloat(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) {
    return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
  }
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Compares ScanFloats with sscanf on text for every format of kFormats.
void ExpectAsSscanf(const std::string& text) {
  for (const char* format : kFormats) {
    float expected[4] = {};
    float actual[4] = {};
    // sscanf reads up to the first zero byte, as ScanFloats does. The format comes from the
    // table: the point is to give the C library the very format ScanFloats reads.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int expected_count =
        std::sscanf(text.c_str(), format, &expected[0], &expected[1], &expected[2], &expected[3]);
#pragma GCC diagnostic pop
    const int actual_count = ScanFloats(text, format, actual);
    ASSERT_EQ(actual_count, expected_count)
        << "text \"" << text << "\" format \"" << format << "\"";
    for (int i = 0; i < expected_count; ++i) {
      EXPECT_TRUE(SameFloat(actual[i], expected[i]))
          << "text \"" << text << "\" format \"" << format << "\" value " << i << ": " << actual[i]
          << " against " << expected[i];
    }
  }
}

// Numbers and near-numbers that take scanf's odd paths: characters taken that are not the
// number's ("1e", "0x."), words ("inf", "infinity", "nan"), hexadecimal, ranges, rounding.
const char* const kNumbers[] = {
    "0",
    "1",
    "-1",
    "+2",
    "0.5",
    ".5",
    "5.",
    "-.5",
    "+.",
    "1e3",
    "1E-3",
    "1e",
    "1e+",
    "1e-",
    "1.e5",
    "0.e5",
    "1e5e3",
    "1.5.5",
    "0x10",
    "0x1p-2",
    "0X1P3",
    "0x",
    "-0x",
    "0x.",
    "0x.8p1",
    "0xp3",
    "0x1p",
    "0x1.8",
    "0xg",
    "0xAbC.dEp+2",
    "inf",
    "-INF",
    "infinity",
    "InFiNiTy",
    "infin",
    "infx",
    "in",
    "i",
    "nan",
    "NaN",
    "-nan",
    "nanx",
    "na",
    "n",
    "no",
    "1e39",
    "-1e39",
    "1e-39",
    "1e-46",
    "1e-45",
    "1.4e-45",
    "3.4028235e38",
    "3.4028236e38",
    "3.40282357e38",
    "340282356779733661637539395458142568448",
    "1e400",
    "1e-400",
    "--1",
    "+-1",
    "-",
    "+",
    ".",
    "abc",
    "1,5",
    "12345678901234567890",
    "1234567",
    "12345678",
    "123456.7",
    "1234567.",
    "0.0000001",
    "0.00000001",
    "16777217",
    "16777216.5",
    "0.000000000000000000000000000000000000000000001",
    "1.005",
    "2.675",
    "0.125",
    "-0",
    "-0.001",
    "007",
    "0.70",
    "595",
    "842",
    "\t7",
    "\v8",
    "\f9",
    "\r10",
    "1\n2",
    "  \t  3.25",
};

TEST(FloatScan, NumbersReadAsSscanfReadsThem) {
  for (const char* number : kNumbers) {
    ExpectAsSscanf(number);
    ExpectAsSscanf(std::string(number) + " " + number + " translate " + number + " " + number +
                   " scale");
    ExpectAsSscanf(std::string("1 2 translate ") + number + " 4 scale");
    ExpectAsSscanf(std::string("0 0 ") + number + " 10 ESPrs");
  }
}

TEST(FloatScan, TextEndsAtItsFirstZeroByte) {
  ExpectAsSscanf(std::string("1 2 3\0 4 ESPrs", 14));
  ExpectAsSscanf(std::string("1 2 translate 3\0.5 4 scale", 26));
  EXPECT_EQ(ScanFloats(std::string("\0 1", 3), "%f", nullptr), -1);
}

TEST(FloatScan, GeneratedLinesReadAsSscanfReadsThem) {
  // Lines of number-like pieces, white space and the formats' own words, so that conversions
  // and literal matches succeed and fail at every step.
  const std::vector<std::string> pieces = {
      "0",  "1",    "9",    "-",    "+",         ".",     "e",     "E",   "x",  "p",
      "a",  "f",    "inf",  "nan",  "infinity",  "0x",    "1e",    " ",   "  ", "\t",
      "\n", "12.5", "0.70", "1e-3", "translate", "scale", "ESPrs", "tra", "y",  "\xff",
  };
  std::mt19937 random(20240601);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 12);
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    for (int i = length(random); i > 0; --i) text += pieces[pick(random)];
    ExpectAsSscanf(text);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace vqfilter
