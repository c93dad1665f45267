// Two-decimal writing of floats, checked against the C library's own printf("%.2f").
#include "filter/fixed-format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace vqfilter {
namespace {

std::string Formatted(float value) {
  char text[kFixed2MaxLength + 1];
  char* end = FormatFixed2(text, value);
  EXPECT_LE(end - text, kFixed2MaxLength);
  return std::string(text, end);
}

std::string Printed(float value) {
  char text[128];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

TEST(FixedFormat, WritesWhatPrintfWrites) {
  // Exact halves round to even; values near them round by their exact binary value; negative
  // values that round to zero keep their sign; the largest and non-finite values.
  const float values[] = {
      0.0f,
      -0.0f,
      1.0f,
      -1.0f,
      0.125f,
      0.375f,
      0.625f,
      2.5f,
      0.005f,
      0.015f,
      1.005f,
      2.675f,
      -0.001f,
      -0.004999f,
      -0.005f,
      0.994999f,
      0.995f,
      9.995f,
      99.995f,
      593.0f,
      840.0f,
      1.42857146f,
      1e7f,
      16777216.0f,
      1e14f,
      9.99999e14f,
      1e15f,
      1.5e15f,
      1e20f,
      -3e30f,
      std::numeric_limits<float>::max(),
      std::numeric_limits<float>::lowest(),
      std::numeric_limits<float>::min(),
      std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity(),
      std::numeric_limits<float>::quiet_NaN(),
      -std::numeric_limits<float>::quiet_NaN(),
  };
  for (const float value : values) EXPECT_EQ(Formatted(value), Printed(value)) << value;
}

TEST(FixedFormat, WritesWhatPrintfWritesForManyFloats) {
  // Every exponent, through random bit patterns, and many values of the size of page
  // coordinates, where halves and near-halves of hundredths are common.
  std::mt19937 random(7);
  for (int n = 0; n < 200000; ++n) {
    const auto bits = static_cast<std::uint32_t>(random());
    const float value = std::bit_cast<float>(bits);
    ASSERT_EQ(Formatted(value), Printed(value)) << "bits " << bits;
  }
  std::uniform_int_distribution<int> thousandths(-2000000, 2000000);
  for (int n = 0; n < 200000; ++n) {
    const float value = static_cast<float>(thousandths(random)) / 1000.0f;
    ASSERT_EQ(Formatted(value), Printed(value)) << value;
  }
}

}  // namespace
}  // namespace vqfilter
