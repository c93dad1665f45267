// Locking, reading and replacing an lpoptions file.
#include "host/core/lpoptions-file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vq::host {
namespace {

// Supplies the steps for changing a file under a lock: FolderLock makes savers wait,
// CopyExistingFile makes a private copy, and InstallFile puts the result in place. The two copying
// functions take no lock themselves, so the caller has to hold one across both. Failures come back
// as false with a message, which Why builds from errno and so must be called before anything else
// changes it.
std::string Why(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// write may take only part of the bytes, so the loop moves on by what was taken and retries after
// a signal.
bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t put = write(fd, bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

// Copies everything from in to out; false on a read or write error.
bool CopyAll(int in, int out) {
  char buffer[8192];
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (!WriteAll(out, buffer, static_cast<std::size_t>(got))) return false;
  }
}

}  // namespace

bool FolderLock::Lock(const std::string& folder, std::string* error) {
  // Close-on-exec keeps a program started meanwhile from inheriting the descriptor, and with it
  // the lock.
  fd_.reset(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd_) {
    *error = Why("cannot open", folder);
    return false;
  }
  while (flock(fd_.get(), LOCK_EX) != 0) {
    if (errno != EINTR) {
      *error = Why("cannot lock", folder);
      return false;
    }
  }
  return true;
}

bool CopyExistingFile(const std::string& from, const std::string& to, uid_t owner,
                      std::string* error) {
  // Without blocking: a FIFO put in the file's place must not hang the save.
  const vq::UniqueFd in(open(from.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  // Only a missing file is acceptable here; a symbolic link fails to open with another error and
  // is refused.
  if (!in && errno != ENOENT) {
    *error = Why("cannot read", from);
    return false;
  }
  struct stat status {};
  // Checks the opened descriptor, not the path, so the file examined is the one copied.
  if (in && (fstat(in.get(), &status) != 0 || !S_ISREG(status.st_mode))) {
    *error = from + " is not a regular file; move it away and save again";
    return false;
  }
  if (in && status.st_uid != owner) {
    *error = from + " belongs to another user; move it away and save again";
    return false;
  }
  // O_EXCL makes this fail if the name is already taken, so an existing file is never overwritten.
  const vq::UniqueFd out(
      open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!out) {
    *error = Why("cannot make", to);
    return false;
  }
  if (in && !CopyAll(in.get(), out.get())) {
    *error = Why("cannot copy", from);
    return false;
  }
  return true;
}

bool InstallFile(const std::string& staged, const std::string& target, mode_t mode,
                 std::string* error) {
  const vq::UniqueFd in(open(staged.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!in) {
    *error = Why("cannot read", staged);
    return false;
  }
  // Placed beside the target because rename cannot cross file systems.
  std::string temporary = target + ".XXXXXX";
  vq::UniqueFd out(mkostemp(temporary.data(), O_CLOEXEC));  // made 0600
  if (!out) {
    *error = Why("cannot write", target);
    return false;
  }
  // The order matters: mode and contents are final and flushed to disk before rename makes them
  // visible under the target's name.
  const bool written = CopyAll(in.get(), out.get()) && fchmod(out.get(), mode) == 0 &&
                       fsync(out.get()) == 0 && out.Close() &&
                       rename(temporary.c_str(), target.c_str()) == 0;
  if (!written) {
    *error = Why("cannot write", target);
    // Removed only after the message is built, since unlink may change errno.
    unlink(temporary.c_str());
  }
  return written;
}

}  // namespace vq::host
