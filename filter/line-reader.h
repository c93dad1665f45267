// Buffered job input and the PostScript line reader: one line at a time, each line keeping
// its own line end (LF, CR LF or a lone CR), long lines returned in pieces.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace vqfilter {

// Size of the filter's one line buffer: 1023 bytes of line plus a terminating zero byte.
inline constexpr std::size_t kLineBufferSize = 1024;

// Size of the input buffer: large reads keep the system calls few.
inline constexpr std::size_t kJobInputSize = 256 * 1024;

// A job stream read through a fixed buffer straight from a file descriptor.
class JobInput {
 public:
  // capacity is the buffer's size; less than kLineBufferSize is taken as kLineBufferSize, so
  // that an unfinished line piece kept by ReadMore always leaves room to read after it.
  explicit JobInput(int fd, std::size_t capacity = kJobInputSize);
  // The same for a job whose first bytes are head (not owned; it must outlive the reading) and
  // whose rest is read from fd.
  JobInput(std::string_view head, int fd, std::size_t capacity = kJobInputSize);
  JobInput(const JobInput&) = delete;
  JobInput& operator=(const JobInput&) = delete;

  // True once the input has ended and every buffered byte was consumed.
  bool AtEnd();

  // The errno of the read that failed and ended the input, or 0 when it ended normally or
  // has not ended.
  int error() const { return error_; }

  // The bytes read and not yet consumed.
  const char* data() const { return reinterpret_cast<const char*>(buf_.get()) + pos_; }
  std::size_t available() const { return len_ - pos_; }
  // Consumes the first count of the available bytes.
  void Consume(std::size_t count) { pos_ += count; }

  // Moves the available bytes to the front of the buffer and reads more after them. False
  // when nothing more came: the input has ended, or a read failed (kept in error()). The
  // available bytes stay available either way; pointers into the buffer taken before this
  // call are no longer valid. Needs fewer than kLineBufferSize bytes available.
  bool ReadMore();

 private:
  friend char* psgets(char* buffer, std::size_t* size, JobInput& input);

  // Makes at least one byte available; false at the end of input or on a read error, which
  // is kept in error_.
  bool Fill();

  // One read after the available bytes; false at the end of input or on a read error.
  bool ReadAtEnd();

  std::string_view head_;  // what is left of the bytes that come before fd's
  int fd_;
  bool ended_ = false;
  int error_ = 0;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  std::size_t capacity_;
  std::unique_ptr<unsigned char[]> buf_;
};

// Reads one line into buffer. On entry *size is the buffer's capacity (at least 2); on return
// it is the number of bytes stored, line end included, and a zero byte follows them. Returns
// buffer, or nullptr when the input ended before any byte was stored.
char* psgets(char* buffer, std::size_t* size, JobInput& input);

}  // namespace vqfilter
