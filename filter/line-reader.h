// Buffered job input and the PostScript line reader: one line at a time, each line keeping
// its own line end (LF, CR LF or a lone CR), long lines returned in pieces.
#pragma once

#include <cstddef>

namespace vqfilter {

// Size of the filter's one line buffer: 1023 bytes of line plus a terminating zero byte.
inline constexpr std::size_t kLineBufferSize = 1024;

// A job stream read through a fixed buffer straight from a file descriptor.
class JobInput {
 public:
  explicit JobInput(int fd) : fd_(fd) {}
  JobInput(const JobInput&) = delete;
  JobInput& operator=(const JobInput&) = delete;

  // True once the input has ended and every buffered byte was consumed.
  bool AtEnd();

  // The errno of the read that failed and ended the input, or 0 when it ended normally or
  // has not ended.
  int error() const { return error_; }

 private:
  friend char* psgets(char* buffer, std::size_t* size, JobInput& input);

  // Makes at least one byte available; false at the end of input or on a read error, which
  // is kept in error_.
  bool Fill();

  int fd_;
  bool ended_ = false;
  int error_ = 0;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  unsigned char buf_[64 * 1024];
};

// Reads one line into buffer. On entry *size is the buffer's capacity (at least 2); on return
// it is the number of bytes stored, line end included, and a zero byte follows them. Returns
// buffer, or nullptr when the input ended before any byte was stored.
char* psgets(char* buffer, std::size_t* size, JobInput& input);

}  // namespace vqfilter
