// A file that may hold password envelopes, written as a whole: made owner-only (0600) as a
// temporary file beside its final name and renamed over it only when complete, so that no
// other user can read it, a reader never sees half of it, and a symbolic link placed at the
// name is replaced rather than followed.
#pragma once

#include <cstdio>
#include <string>

namespace vq::files {

class PrivateFile {
 public:
  PrivateFile() = default;
  PrivateFile(const PrivateFile&) = delete;
  PrivateFile& operator=(const PrivateFile&) = delete;
  // Removes the temporary file when Commit was not reached.
  ~PrivateFile();

  // Makes the temporary file beside path. False with a message naming path and the reason.
  bool Open(const std::string& path, std::string* error);
  // The stream to write to (buffered, on its own descriptor); null before Open.
  std::FILE* stream() const { return stream_; }
  // Flushes, syncs and closes the temporary file and renames it to the final name. False with
  // a message (the temporary file removed, the final name untouched) when any step fails.
  bool Commit(std::string* error);
  // Removes the temporary file; the final name is left as it was.
  void Discard();

 private:
  std::string path_;
  std::string temporary_;
  std::FILE* stream_ = nullptr;
};

// Writes bytes to path through a PrivateFile. False with a message on failure.
bool WritePrivateFile(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace vq::files
