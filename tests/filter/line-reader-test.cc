// The line reader: line ends, the 1023-byte limit and what crosses it, zero bytes.
#include "filter/line-reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace vqfilter {
namespace {

// Reads every line of data through psgets with a buffer of the filter's size.
std::vector<std::string> ReadLines(const std::string& data) {
  std::FILE* file = std::tmpfile();
  std::fwrite(data.data(), 1, data.size(), file);
  std::rewind(file);
  JobInput input(fileno(file));
  std::vector<std::string> lines;
  char buffer[kLineBufferSize];
  std::size_t size = sizeof buffer;
  while (psgets(buffer, &size, input) != nullptr) {
    EXPECT_EQ(buffer[size], '\0');
    lines.emplace_back(buffer, size);
    size = sizeof buffer;
  }
  std::fclose(file);
  return lines;
}

struct LineCase {
  const char* name;
  std::string input;
  std::vector<std::string> lines;
};

// Names the case in test output.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

class LineReaderTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineReaderTest, SplitsAsExpected) {
  EXPECT_EQ(ReadLines(GetParam().input), GetParam().lines);
}

const std::string k1022(1022, 'a');
const std::string k1023(1023, 'b');

INSTANTIATE_TEST_SUITE_P(
    Cases, LineReaderTest,
    testing::Values(
        LineCase{"Empty", "", {}}, LineCase{"LineFeeds", "one\ntwo\n", {"one\n", "two\n"}},
        LineCase{"CrLf", "one\r\ntwo\r\n", {"one\r\n", "two\r\n"}},
        LineCase{"LoneCr", "one\rtwo\r", {"one\r", "two\r"}},
        LineCase{"CrThenCrLf", "a\r\r\nb", {"a\r", "\r\n", "b"}},
        LineCase{"NoLineEndAtEnd", "last", {"last"}}, LineCase{"EmptyLines", "\n\n", {"\n", "\n"}},
        LineCase{"ZeroBytesStay", std::string("a\0b\n", 4), {std::string("a\0b\n", 4)}},
        LineCase{"ExactlyAtLimit", k1023 + "\n", {k1023, "\n"}},
        LineCase{"LineEndFitsLimit", k1022 + "\n", {k1022 + "\n"}},
        LineCase{"CrLfStraddlesLimit", k1022 + "\r\nx", {k1022 + "\r", "\n", "x"}},
        LineCase{"LoneCrAtLimit", k1022 + "\ry", {k1022 + "\r", "y"}},
        LineCase{"LongLineInPieces",
                 std::string(3000, 'c') + "\n",
                 {std::string(1023, 'c'), std::string(1023, 'c'), std::string(954, 'c') + "\n"}}),
    [](const testing::TestParamInfo<LineCase>& param) { return param.param.name; });

TEST(LineReader, CrossesReadBufferBoundaries) {
  // Lines that straddle the reader's internal buffer come out whole, CR LF pairs included.
  std::string data;
  std::vector<std::string> expected;
  for (int i = 0; i < 20000; ++i) {
    std::string line = std::to_string(i) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    data += line;
    expected.push_back(line);
  }
  EXPECT_EQ(ReadLines(data), expected);
}

TEST(LineReader, EndOfInputIsNoError) {
  std::FILE* file = std::tmpfile();
  std::fputs("one\n", file);
  std::rewind(file);
  JobInput input(fileno(file));
  char buffer[kLineBufferSize];
  std::size_t size = sizeof buffer;
  EXPECT_NE(psgets(buffer, &size, input), nullptr);
  size = sizeof buffer;
  EXPECT_EQ(psgets(buffer, &size, input), nullptr);
  EXPECT_TRUE(input.AtEnd());
  EXPECT_EQ(input.error(), 0);
  std::fclose(file);
}

TEST(LineReader, ReadErrorEndsTheInputAndIsKept) {
  // A folder opens for reading, but read() refuses it.
  const int fd = open("/", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  JobInput input(fd);
  char buffer[kLineBufferSize];
  std::size_t size = sizeof buffer;
  EXPECT_EQ(psgets(buffer, &size, input), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_TRUE(input.AtEnd());
  EXPECT_EQ(input.error(), EISDIR);
  close(fd);
}

}  // namespace
}  // namespace vqfilter
