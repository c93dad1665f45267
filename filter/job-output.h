// The filter's output to a file descriptor: spans of the input buffer and the filter's own
// bytes gathered in order and written together, so that unchanged parts of the job are never
// copied in user space and a whole input buffer goes out in one system call.
#pragma once

#include <sys/uio.h>

#include <array>
#include <cstddef>
#include <memory>

namespace vqfilter {

class JobOutput {
 public:
  explicit JobOutput(int fd);
  JobOutput(const JobOutput&) = delete;
  JobOutput& operator=(const JobOutput&) = delete;

  // Queues size bytes at data, which must stay unchanged until the next Flush.
  void AddSpan(const char* data, std::size_t size);
  // Queues a copy of size bytes at data, so that data may change at once.
  void AddCopy(const char* data, std::size_t size);

  // Writes everything queued, through partial writes, interruptions and a full non-blocking
  // output. After a write fails for another reason (a closed pipe: EPIPE) the output is
  // dead: what was queued and everything after it is dropped, and error() says why.
  void Flush();

  // The errno of the write that failed, or 0.
  int error() const { return error_; }

  // Room for copies between two flushes.
  static constexpr std::size_t kCopyRoom = 64 * 1024;

 private:
  // Writes the queued pieces; false with error_ set when the output failed.
  bool WriteAll();

  int fd_;
  int error_ = 0;
  // The queued pieces; at most as many as one writev takes on every system.
  std::array<iovec, 1024> pieces_;
  std::size_t piece_count_ = 0;
  std::unique_ptr<char[]> copies_;
  std::size_t copies_used_ = 0;
};

}  // namespace vqfilter
