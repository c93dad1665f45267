// A stream on a pipe whose other end a thread copies to the printer's device: the filter's core
// writes to a file descriptor, PAPPL's devices take writes through papplDeviceWrite.
#pragma once

#include <pappl/pappl.h>

#include <cstdio>
#include <thread>

namespace vqapp {

class DeviceSink {
 public:
  explicit DeviceSink(pappl_device_t* device);
  ~DeviceSink();
  DeviceSink(const DeviceSink&) = delete;
  DeviceSink& operator=(const DeviceSink&) = delete;

  // The stream to write to; null when the pipe could not be made.
  std::FILE* stream() const { return stream_; }
  // Closes the stream and waits until everything written has gone to the device; false when a
  // device write failed. Called by the destructor when not called before.
  bool Finish();
  // Bytes that reached the device.
  std::size_t bytes() const { return bytes_; }

 private:
  pappl_device_t* device_;
  std::FILE* stream_ = nullptr;
  int read_fd_ = -1;
  std::thread copier_;
  bool ok_ = true;
  std::size_t bytes_ = 0;
};

}  // namespace vqapp
