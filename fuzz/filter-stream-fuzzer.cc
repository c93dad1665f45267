// Fuzz target: a whole job through the filter's stream (line reader, PJL prologue search,
// body pass-through with page-frame correction), and the body pass-through checked against
// the plain line-by-line pass it stands for. The first byte sets the size of the pieces in
// which the job arrives (as from a pipe), so that lines, CR LF pairs and key words fall across
// the reader's refills.
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "filter/body-pass.h"
#include "filter/job-output.h"
#include "filter/job-stream.h"
#include "filter/line-reader.h"
#include "filter/page-frame.h"

namespace {

// A packet socket holding data in pieces of the given size: each read returns one piece. At
// most 128 pieces, so that all of them fit in the socket's buffer before the job is read.
int PiecesOf(const uint8_t* data, size_t size, size_t piece) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds) != 0) std::abort();
  for (size_t done = 0; done < size; done += piece) {
    const size_t length = std::min(piece, size - done);
    if (write(fds[1], data + done, length) != static_cast<ssize_t>(length)) std::abort();
  }
  close(fds[1]);
  return fds[0];
}

// Everything in the file fd from its start.
std::string Contents(int fd) {
  lseek(fd, 0, SEEK_SET);
  std::string all;
  char chunk[4096];
  for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;) {
    all.append(chunk, static_cast<size_t>(got));
  }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::FILE* const sink = std::fopen("/dev/null", "w");
  if (sink == nullptr) std::abort();
  if (size == 0) return 0;
  const size_t piece = std::max<size_t>(size_t{data[0]} + 1, (size - 1 + 127) / 128);
  ++data;
  --size;

  {
    const int in = PiecesOf(data, size, piece);
    // The reader's buffer is large; keep it off the stack.
    auto input = std::make_unique<vqfilter::JobInput>(in);
    vqfilter::StreamJob(*input, sink, [](std::FILE* out) { std::fputs("@PJL HEADER\n", out); });
    close(in);
  }

  // The whole input as a body, through the pass-through (with the smallest buffer, so that it
  // keeps and refills often) and line by line.
  std::string passed;
  {
    const int in = PiecesOf(data, size, piece);
    const int out = memfd_create("passed", MFD_CLOEXEC);
    if (out < 0) std::abort();
    vqfilter::JobInput input(in, vqfilter::kLineBufferSize + piece);
    vqfilter::JobOutput output(out);
    vqfilter::PassBody(input, output);
    passed = Contents(out);
    close(out);
    close(in);
  }
  std::string line_by_line;
  {
    const int in = PiecesOf(data, size, piece);
    vqfilter::JobInput input(in);
    vqfilter::PageFrameCorrector frames;
    char line[vqfilter::kLineBufferSize];
    std::size_t count = sizeof line;
    while (vqfilter::psgets(line, &count, input) != nullptr) {
      frames.Process(line, sizeof line, count);
      line_by_line.append(line, count);
      count = sizeof line;
    }
    close(in);
  }
  if (passed != line_by_line) std::abort();
  return 0;
}
