// UniqueFd: the one owner of a file descriptor, closed when the owner goes or is reset.
// Move-only; a negative descriptor stands for none.
#pragma once

#include <unistd.h>

#include <utility>

namespace vq {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

  // Gives up the descriptor without closing it; the owner holds none afterwards.
  int release() { return std::exchange(fd_, -1); }
  // Closes the descriptor held (if any) and takes fd instead.
  void reset(int fd = -1) {
    const int old = std::exchange(fd_, fd);
    if (old >= 0) ::close(old);
  }
  // Closes the descriptor now, for callers that must know whether the close worked (a write
  // can fail only at the close); true when it did or none was held.
  bool Close() {
    const int old = release();
    return old < 0 || ::close(old) == 0;
  }

 private:
  int fd_ = -1;
};

}  // namespace vq
