// The line reader: line ends, the 1023-byte limit and what crosses it, zero bytes, and the
// same lines wherever the reads that fill its buffer end.
#include "filter/line-reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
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

// Reads every line of input through psgets.
std::vector<std::string> ReadAllLines(JobInput& input) {
  std::vector<std::string> lines;
  char buffer[kLineBufferSize];
  std::size_t size = sizeof buffer;
  while (psgets(buffer, &size, input) != nullptr) {
    lines.emplace_back(buffer, size);
    size = sizeof buffer;
  }
  return lines;
}

// Reads every line of data through psgets from fd.
std::vector<std::string> ReadLinesFrom(int fd) {
  JobInput input(fd);
  return ReadAllLines(input);
}

// Reads every line of data arriving in pieces of the given sizes (the last piece takes the
// rest): a packet socket returns one piece per read, so that the reader's buffer ends exactly
// where a piece ends. A thread sends them, as they may not all fit in the socket at once.
std::vector<std::string> ReadLinesInPieces(const std::string& data,
                                           const std::vector<std::size_t>& sizes) {
  int ends[2];
  EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0);
  std::thread sender([&] {
    std::size_t at = 0;
    for (std::size_t i = 0; at < data.size(); ++i) {
      const std::size_t size =
          i < sizes.size() ? std::min(sizes[i], data.size() - at) : data.size() - at;
      EXPECT_EQ(write(ends[1], data.data() + at, size), static_cast<ssize_t>(size));
      at += size;
    }
    close(ends[1]);
  });
  std::vector<std::string> lines = ReadLinesFrom(ends[0]);
  sender.join();
  close(ends[0]);
  return lines;
}

// Line ends of every kind, a CR LF and a lone CR at the 1023-byte limit, a long line, zero
// bytes and no line end at the end.
const std::string kTricky = "a\r\nb\rc\n\r\r\n\n" + std::string(1022, 'd') + "\r\n" +
                            std::string(1022, 'e') + "\rf\r\n" + std::string(2100, 'g') +
                            std::string("\0h\r", 3) + "\r\n" + "end";

TEST(LineReader, SameLinesWhereverAReadEnds) {
  const std::vector<std::string> expected = ReadLines(kTricky);
  for (std::size_t cut = 1; cut < kTricky.size(); ++cut) {
    ASSERT_EQ(ReadLinesInPieces(kTricky, {cut}), expected) << "cut at " << cut;
  }
}

TEST(LineReader, SameLinesInSmallPieces) {
  const std::vector<std::string> expected = ReadLines(kTricky);
  for (std::size_t size = 1; size <= 40; ++size) {
    ASSERT_EQ(ReadLinesInPieces(kTricky, std::vector<std::size_t>(kTricky.size(), size)), expected)
        << "pieces of " << size;
  }
}

// A job whose first bytes are in memory and the rest in a file reads as the whole file does,
// wherever the two meet, also with a head longer than the reader's buffer.
TEST(LineReader, SameLinesWithTheJobsHeadInMemory) {
  const std::vector<std::string> expected = ReadLines(kTricky);
  for (const std::size_t capacity : {kLineBufferSize, kJobInputSize}) {
    for (std::size_t cut = 0; cut <= kTricky.size(); ++cut) {
      std::FILE* file = std::tmpfile();
      std::fwrite(kTricky.data() + cut, 1, kTricky.size() - cut, file);
      std::rewind(file);
      const std::string head = kTricky.substr(0, cut);
      JobInput input(head, fileno(file), capacity);
      const std::vector<std::string> lines = ReadAllLines(input);
      std::fclose(file);
      ASSERT_EQ(lines, expected) << "head of " << cut << ", buffer of " << capacity;
    }
  }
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
