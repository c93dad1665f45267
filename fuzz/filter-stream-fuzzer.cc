// Fuzz target: a whole job through the filter's stream (line reader, PJL prologue search,
// page-frame correction). The first byte sets the size of the pieces in which the job arrives
// (as from a pipe), so that lines and CR LF pairs fall across the reader's refills.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "filter/job-stream.h"
#include "filter/line-reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::FILE* const sink = std::fopen("/dev/null", "w");
  if (sink == nullptr) std::abort();
  if (size == 0) return 0;
  // At most 128 pieces, so that all of them fit in the socket's buffer before the job is read.
  const size_t piece = std::max<size_t>(size_t{data[0]} + 1, (size - 1 + 127) / 128);
  ++data;
  --size;

  // A packet socket keeps the pieces apart: each read returns exactly one of them.
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds) != 0) std::abort();
  for (size_t done = 0; done < size; done += piece) {
    const size_t length = std::min(piece, size - done);
    if (write(fds[1], data + done, length) != static_cast<ssize_t>(length)) std::abort();
  }
  close(fds[1]);
  {
    // The reader's buffer is large; keep it off the stack.
    auto input = std::make_unique<vqfilter::JobInput>(fds[0]);
    vqfilter::StreamJob(*input, sink, [](std::FILE* out) { std::fputs("@PJL HEADER\n", out); });
  }
  close(fds[0]);
  return 0;
}
