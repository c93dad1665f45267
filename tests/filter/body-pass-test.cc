// The body pass-through against the plain line-by-line pass it stands for (every line read
// with psgets and handed to one PageFrameCorrector): awkward bodies, with the input buffer's
// boundaries and the reads' boundaries at every place in them.
#include "filter/body-pass.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>

#include "filter/page-frame.h"

namespace vqfilter {
namespace {

// A file in memory holding data, open for reading from its start.
int FileOf(const std::string& data) {
  const int fd = memfd_create("body", MFD_CLOEXEC);
  EXPECT_EQ(write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// Everything in the file fd from its start.
std::string Contents(int fd) {
  lseek(fd, 0, SEEK_SET);
  std::string all;
  char chunk[4096];
  for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;) all.append(chunk, got);
  return all;
}

// The plain pass.
std::string LineByLine(const std::string& body) {
  const int file = FileOf(body);
  JobInput input(file);
  PageFrameCorrector frames;
  std::string out;
  char line[kLineBufferSize];
  std::size_t count = sizeof line;
  while (psgets(line, &count, input) != nullptr) {
    frames.Process(line, sizeof line, count);
    out.append(line, count);
    count = sizeof line;
  }
  close(file);
  return out;
}

// PassBody reading from fd through a buffer of the given capacity.
std::string Passed(int fd, std::size_t capacity) {
  JobInput input(fd, capacity);
  const int out = memfd_create("out", MFD_CLOEXEC);
  {
    JobOutput output(out);
    PassBody(input, output);
    EXPECT_EQ(output.error(), 0);
  }
  EXPECT_EQ(input.error(), 0);
  std::string all = Contents(out);
  close(out);
  return all;
}

// PassBody on body read from a file: each read fills the buffer, so the buffer's boundaries
// fall where its capacity and the bytes it keeps put them.
std::string PassedFromFile(const std::string& body, std::size_t capacity) {
  const int file = FileOf(body);
  std::string out = Passed(file, capacity);
  close(file);
  return out;
}

// PassBody on body arriving in two reads, cut at `cut`: a packet socket keeps the pieces
// apart (both fit in its buffer at once).
std::string PassedInTwoReads(const std::string& body, std::size_t cut) {
  int ends[2];
  EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0);
  if (cut > 0) {
    EXPECT_EQ(write(ends[1], body.data(), cut), static_cast<ssize_t>(cut));
  }
  if (cut < body.size()) {
    EXPECT_EQ(write(ends[1], body.data() + cut, body.size() - cut),
              static_cast<ssize_t>(body.size() - cut));
  }
  close(ends[1]);
  // Room for a whole packet after the longest unfinished line piece the pass keeps, so that
  // no packet is cut short.
  std::string out = Passed(ends[0], body.size() + kLineBufferSize);
  close(ends[0]);
  return out;
}

struct BodyCase {
  const char* name;
  std::string body;
};

void PrintTo(const BodyCase& c, std::ostream* os) {
  *os << c.name;
}

std::string Repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// Lines of `length` bytes ending in word and line_end, for lengths around the 1023-byte piece
// limit, so that the word and the line end fall on both sides of it.
std::string AroundThePieceLimit(const std::string& word, const std::string& line_end) {
  std::string all;
  for (std::size_t length = 1019; length <= 1025; ++length) {
    all += std::string(length - word.size(), 'y') + word + line_end + "0 0 4 4 ESPrs\n";
  }
  return all;
}

std::string RandomBytes() {
  std::mt19937 random(3);
  std::string all;
  const std::string words[] = {"ESPrs", "translate", "scale", "\r", "\n", "\r\n", " 1 ", "0.5"};
  for (int i = 0; i < 3000; ++i) {
    all += random() % 4 == 0 ? words[random() % std::size(words)]
                             : std::string(1, static_cast<char>(random()));
  }
  return all;
}

class BodyPass : public testing::TestWithParam<BodyCase> {};

TEST_P(BodyPass, AsLineByLineWhereverTheBufferEnds) {
  const std::string& body = GetParam().body;
  const std::string expected = LineByLine(body);
  // Every capacity up to one past the body's size, or past the first two pieces of a long body.
  const std::size_t most = kLineBufferSize + std::min<std::size_t>(body.size(), 2200) + 1;
  for (std::size_t capacity = kLineBufferSize; capacity <= most; ++capacity) {
    ASSERT_EQ(PassedFromFile(body, capacity), expected) << "capacity " << capacity;
  }
}

TEST_P(BodyPass, AsLineByLineWhereverAReadEnds) {
  const std::string& body = GetParam().body;
  const std::string expected = LineByLine(body);
  for (std::size_t cut = 0; cut <= body.size(); ++cut) {
    ASSERT_EQ(PassedInTwoReads(body, cut), expected) << "cut at " << cut;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, BodyPass,
    testing::Values(
        BodyCase{"Empty", ""},
        BodyCase{"PageWithFrames",
                 Repeat("gsave\n28 421 translate 0.70 0.70 scale\n0 0 595 842 ESPrs\n"
                        "72 72 moveto (text) show\n/ESPrs { rectstroke } bind def\n"
                        "0 0 1 1 ESPrs Stroke\ngrestore showpage\n",
                        12)},
        BodyCase{"CrLfAndLoneCr", Repeat("1 1 translate 2 2 scale\r\n0 0 50 50 ESPrs\r"
                                         "x\r\n5 5 9 9 ESPrs\r\n\r",
                                         20)},
        BodyCase{"FrameAtThePieceLimit", AroundThePieceLimit("1 2 3 4 ESPrs", "\n")},
        BodyCase{"CrLfAtThePieceLimit", AroundThePieceLimit("1 2 3 4 ESPrs", "\r\n")},
        BodyCase{"PlacementAtThePieceLimit", AroundThePieceLimit("translate 4 4 scale", "\r")},
        // A word cut by the 1023-byte limit is in neither piece.
        BodyCase{"WordsAcrossPieces",
                 Repeat(std::string(1020, 'z') + "ESPrs" + std::string(1018, 'z') +
                            "translate scale\n" + "0 0 8 8 ESPrs\n",
                        2)},
        // Long frame lines ended by CR alone: where a buffer ends inside one, the pass must keep
        // the whole line for the next round, counting from the CR before it.
        BodyCase{"LongCrLinesWithFrames",
                 Repeat("text\r", 100) + Repeat("0 0 9 9" + std::string(600, ' ') + "ESPrs\r", 6)},
        BodyCase{"NoLineEndAtTheEnd", "0 0 8 8 ESPrs\n1 1 8 8 ESPrs"},
        BodyCase{"WordUnfinishedAtTheEnd", "0 0 8 8 ESPrs\n1 1 8 8 ESP"},
        BodyCase{"OneLongLine", Repeat("0 0 9 9 ESPrs ", 300)},
        // Pieces of 1023 bytes without a word, then frames that begin exactly where pieces
        // begin (33 bytes each, 31 to a piece): only with the pieces counted right from the
        // line's start are they read as frames.
        BodyCase{
            "FramesAfterALongStretchOfOneLine",
            std::string(3 * 1023, 'z') + Repeat("0 0 9 9 ESPrs" + std::string(20, ' '), 62) + "\n"},
        BodyCase{"ZeroBytes", std::string("0 0\0 9 9 ESPrs\n0 0 9 9\0ESPrs\n\0\0\n", 32)},
        BodyCase{"RandomBytes", RandomBytes()}),
    [](const testing::TestParamInfo<BodyCase>& param) { return param.param.name; });

}  // namespace
}  // namespace vqfilter
