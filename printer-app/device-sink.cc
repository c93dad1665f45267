// Copying a pipe to the printer's device.
#include "printer-app/device-sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vqapp {

DeviceSink::DeviceSink(pappl_device_t* device) : device_(device) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  read_fd_ = fds[0];
  stream_ = fdopen(fds[1], "w");
  if (stream_ == nullptr) {
    close(fds[1]);
    close(read_fd_);
    read_fd_ = -1;
    return;
  }
  copier_ = std::thread([this] {
    char buffer[64 * 1024];
    for (;;) {
      const ssize_t n = read(read_fd_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      // After a failed write the rest is read and dropped, so that the writer never blocks.
      if (ok_ && papplDeviceWrite(device_, buffer, static_cast<std::size_t>(n)) < 0) ok_ = false;
      if (ok_) bytes_ += static_cast<std::size_t>(n);
    }
  });
}

DeviceSink::~DeviceSink() {
  Finish();
}

bool DeviceSink::Finish() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (copier_.joinable()) copier_.join();
  if (read_fd_ >= 0) {
    close(read_fd_);
    read_fd_ = -1;
  }
  if (ok_) papplDeviceFlush(device_);
  return ok_;
}

}  // namespace vqapp
