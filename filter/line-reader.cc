// The PostScript line reader over a buffered file descriptor.
#include "filter/line-reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vqfilter {

JobInput::JobInput(int fd, std::size_t capacity)
    : fd_(fd), capacity_(std::max(capacity, kLineBufferSize)), buf_(new unsigned char[capacity_]) {}

JobInput::JobInput(std::string_view head, int fd, std::size_t capacity) : JobInput(fd, capacity) {
  head_ = head;
}

bool JobInput::ReadAtEnd() {
  if (!head_.empty() && len_ < capacity_) {
    const std::size_t n = std::min(head_.size(), capacity_ - len_);
    std::memcpy(buf_.get() + len_, head_.data(), n);
    head_.remove_prefix(n);
    len_ += n;
    return true;
  }
  while (!ended_) {
    const ssize_t got = read(fd_, buf_.get() + len_, capacity_ - len_);
    if (got > 0) {
      len_ += static_cast<std::size_t>(got);
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    // End of input, or a read error: nothing more can be read. The error is kept so that
    // the job is not taken for complete.
    if (got < 0) error_ = errno;
    ended_ = true;
  }
  return false;
}

bool JobInput::Fill() {
  if (pos_ < len_) return true;
  pos_ = len_ = 0;
  return ReadAtEnd();
}

bool JobInput::ReadMore() {
  if (pos_ > 0) {
    std::memmove(buf_.get(), buf_.get() + pos_, len_ - pos_);
    len_ -= pos_;
    pos_ = 0;
  }
  return ReadAtEnd();
}

bool JobInput::AtEnd() {
  return !Fill();
}

char* psgets(char* buffer, std::size_t* size, JobInput& input) {
  const std::size_t limit = *size - 1;
  std::size_t stored = 0;

  while (stored < limit && input.Fill()) {
    const unsigned char* chunk = input.buf_.get() + input.pos_;
    std::size_t avail = input.len_ - input.pos_;
    if (avail > limit - stored) avail = limit - stored;

    // The line ends at the first LF or CR; memchr scans many bytes at a time.
    const void* lf = std::memchr(chunk, '\n', avail);
    std::size_t i =
        lf ? static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - chunk) : avail;
    if (const void* cr = std::memchr(chunk, '\r', i)) {
      i = static_cast<std::size_t>(static_cast<const unsigned char*>(cr) - chunk);
    }
    std::memcpy(buffer + stored, chunk, i);
    stored += i;
    input.pos_ += i;
    if (i == avail) continue;  // no line end yet: read on, or the limit is reached

    const unsigned char end = chunk[i];
    ++input.pos_;
    buffer[stored++] = static_cast<char>(end);  // stored < limit held before this byte
    if (end == '\r' && input.Fill() && input.buf_[input.pos_] == '\n') {
      // CR LF: the LF joins this line if there is room, else it is the next line.
      if (stored < limit) {
        ++input.pos_;
        buffer[stored++] = '\n';
      }
    }
    // A lone CR ends the line; the byte after it stays for the next call.
    break;
  }

  buffer[stored] = '\0';
  *size = stored;
  return stored == 0 ? nullptr : buffer;
}

}  // namespace vqfilter
