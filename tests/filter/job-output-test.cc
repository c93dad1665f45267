// The gathered output: order and bytes through partial writes and a full non-blocking pipe,
// and a closed pipe.
#include "filter/job-output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace vqfilter {
namespace {

// Everything read from fd until its end.
std::string ReadAll(int fd) {
  std::string all;
  char chunk[4096];
  for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;) all.append(chunk, got);
  return all;
}

TEST(JobOutput, WritesSpansAndCopiesInOrderThroughAFullNonBlockingPipe) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // A non-blocking write end: writev takes what fits and then fails with EAGAIN until the
  // reader has made room, so the output must resume in the middle of a piece.
  ASSERT_EQ(fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
  std::string read_back;
  std::thread reader([&] { read_back = ReadAll(ends[0]); });

  std::string source;
  for (int i = 0; i < 300000; ++i) source += static_cast<char>('a' + i % 26);
  std::string expected;
  {
    JobOutput out(ends[1]);
    char line[64];
    for (std::size_t at = 0, n = 0; at < source.size(); ++n) {
      const std::size_t span = std::min<std::size_t>(1 + n * 37 % 5000, source.size() - at);
      out.AddSpan(source.data() + at, span);
      expected.append(source, at, span);
      at += span;
      // A copy from a buffer that changes at once, as the corrected lines are.
      const int length = std::snprintf(line, sizeof line, "<%zu>\r\n", n);
      out.AddCopy(line, static_cast<std::size_t>(length));
      expected.append(line, static_cast<std::size_t>(length));
      std::memset(line, '#', sizeof line);
    }
    out.Flush();
    EXPECT_EQ(out.error(), 0);
  }
  close(ends[1]);
  reader.join();
  close(ends[0]);
  EXPECT_EQ(read_back.size(), expected.size());
  EXPECT_TRUE(read_back == expected);
}

TEST(JobOutput, AClosedPipeIsAnErrorAndTheRestIsDropped) {
  std::signal(SIGPIPE, SIG_IGN);  // as the filter does
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  JobOutput out(ends[1]);
  out.AddCopy("one\n", 4);
  out.Flush();
  EXPECT_EQ(out.error(), EPIPE);
  out.AddSpan("two\n", 4);
  out.Flush();
  EXPECT_EQ(out.error(), EPIPE);
  close(ends[1]);
}

}  // namespace
}  // namespace vqfilter
