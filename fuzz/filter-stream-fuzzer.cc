// Fuzz target: a whole job body through the filter's stream (line reader, PJL prologue search,
// page-frame correction), read from a memory file as the filter reads its input file.
#include <sys/mman.h>
#include <unistd.h>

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
  const int fd = memfd_create("vq-fuzz-job", 0);
  if (fd < 0) std::abort();
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
  if (lseek(fd, 0, SEEK_SET) != 0) std::abort();
  {
    // The reader's buffer is large; keep it off the stack.
    auto input = std::make_unique<vqfilter::JobInput>(fd);
    vqfilter::StreamJob(*input, sink, [](std::FILE* out) { std::fputs("@PJL HEADER\n", out); });
  }
  close(fd);
  return 0;
}
