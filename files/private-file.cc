// Owner-only files replaced whole: mkstemp in the final name's folder, then rename.
#include "files/private-file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vq::files {

// Bytes go to a temporary file, and the final name changes only at the rename in Commit. The order
// is Open, writes through the stream, then Commit; Discard undoes an unfinished run and is shared
// by the destructor, a repeated Open and a failed Commit. A non-null stream_ means a file is open,
// and a non-empty temporary_ means one is left to unlink.
PrivateFile::~PrivateFile() {
  Discard();
}

bool PrivateFile::Open(const std::string& path, std::string* error) {
  Discard();
  path_ = path;
  const std::size_t slash = path.find_last_of('/');
  // The folder keeps its slash: "a/b.txt" splits into "a/" and "b.txt". Staying in that folder
  // matters because rename cannot cross file systems.
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") {
    *error = "cannot write " + path + ": not a file name";
    return false;
  }
  // A name no one else picks: mkstemp makes it with O_EXCL and mode 0600 whatever the umask.
  std::string pattern = folder + "." + name + ".XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) {
    *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  temporary_ = pattern;
  stream_ = fdopen(fd, "wb");
  if (!stream_) {
    *error = "cannot write " + path + ": " + std::strerror(errno);
    // A failed fdopen leaves the descriptor open, and Discard closes only streams.
    close(fd);
    Discard();
    return false;
  }
  return true;
}

bool PrivateFile::Commit(std::string* error) {
  if (!stream_) {
    *error = "cannot write " + path_ + ": the file was not opened";
    return false;
  }
  bool written = std::fflush(stream_) == 0 && !std::ferror(stream_);
  int failure = written ? 0 : errno;
  // Syncing before the rename keeps the final name from pointing at data that a crash could still
  // lose.
  if (written && fsync(fileno(stream_)) != 0) {
    written = false;
    failure = errno;
  }
  // Closes even after a failure; clearing stream_ then keeps Discard from closing it twice.
  const int closed = std::fclose(stream_);
  stream_ = nullptr;
  if (written && closed != 0) {
    written = false;
    failure = errno;
  }
  // rename replaces whatever stands at the name, a symbolic link included, without following it.
  if (written && rename(temporary_.c_str(), path_.c_str()) != 0) {
    written = false;
    failure = errno;
  }
  if (!written) {
    *error = "cannot write " + path_ + ": " + std::strerror(failure != 0 ? failure : EIO);
    Discard();
    return false;
  }
  // The temporary name no longer exists after the rename, so the destructor must not unlink it.
  temporary_.clear();
  return true;
}

void PrivateFile::Discard() {
  if (stream_) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    temporary_.clear();
  }
}

bool WritePrivateFile(const std::string& path, const std::string& bytes, std::string* error) {
  PrivateFile file;
  if (!file.Open(path, error)) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) != bytes.size()) {
    *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return file.Commit(error);
}

}  // namespace vq::files
