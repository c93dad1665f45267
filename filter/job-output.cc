// Gathered writes of the filter's output.
#include "filter/job-output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vqfilter {

JobOutput::JobOutput(int fd) : fd_(fd), copies_(new char[kCopyRoom]) {}

void JobOutput::AddSpan(const char* data, std::size_t size) {
  if (size == 0 || error_ != 0) return;
  if (piece_count_ > 0) {
    // A span that continues the one before it joins it.
    iovec& last = pieces_[piece_count_ - 1];
    if (static_cast<const char*>(last.iov_base) + last.iov_len == data) {
      last.iov_len += size;
      return;
    }
  }
  if (piece_count_ == pieces_.size()) Flush();
  pieces_[piece_count_++] = {const_cast<char*>(data), size};
}

void JobOutput::AddCopy(const char* data, std::size_t size) {
  if (size == 0 || error_ != 0) return;
  if (size > kCopyRoom) {  // too large to copy: written before the caller's buffer changes
    AddSpan(data, size);
    Flush();
    return;
  }
  // Room for the copy and its piece, so that AddSpan below cannot flush and reuse the room.
  if (kCopyRoom - copies_used_ < size || piece_count_ == pieces_.size()) Flush();
  char* copy = copies_.get() + copies_used_;
  std::memcpy(copy, data, size);
  copies_used_ += size;
  AddSpan(copy, size);
}

void JobOutput::Flush() {
  if (piece_count_ > 0 && error_ == 0) WriteAll();
  piece_count_ = 0;
  copies_used_ = 0;
}

bool JobOutput::WriteAll() {
  iovec* next = pieces_.data();
  std::size_t left = piece_count_;
  while (left > 0) {
    const ssize_t wrote = writev(fd_, next, static_cast<int>(left));
    if (wrote < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // A non-blocking output that is full: wait until it takes bytes again.
        pollfd ready{fd_, POLLOUT, 0};
        if (poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
      }
      error_ = errno;
      return false;
    }
    // Skip what was written: whole pieces, then the written part of the next one.
    auto done = static_cast<std::size_t>(wrote);
    while (left > 0 && done >= next->iov_len) {
      done -= next->iov_len;
      ++next;
      --left;
    }
    if (left > 0) {
      next->iov_base = static_cast<char*>(next->iov_base) + done;
      next->iov_len -= done;
    }
  }
  return true;
}

}  // namespace vqfilter
