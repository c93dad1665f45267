// The preferences file: the writability test, reading one string under a shared lock, and
// writing one string by rewriting the file in place under an exclusive lock. The file is rewritten
// rather than replaced so that it keeps its owner, group and mode (a group may share it) and a
// writer needs only the right to write the file, not its folder.
#include "security-pane/preferences-store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "owners/unique-fd.h"
#include "platform/cf/cf-data.h"
#include "platform/cf/cf-dictionary.h"
#include "platform/cf/cf-property-list.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/scoped-cf.h"

using vq::ScopedCF;
using vq::UniqueFd;

namespace {

constexpr mode_t kNewFileMode = 0664;
// A preferences file holds a few short strings; anything larger is not one.
constexpr off_t kMaxFileSize = 1 << 20;

// The whole of a regular file of sane size, or nothing.
bool ReadAll(int fd, std::string* out) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFileSize) return false;
  out->clear();
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out->append(buffer, static_cast<size_t>(got));
    if (out->size() > static_cast<size_t>(kMaxFileSize)) return false;
  }
}

// The file's root dictionary (mutable), or nothing when the text is no dictionary.
CFMutableDictionaryRef ParseDictionary(const std::string& text) {
  ScopedCF<CFDataRef> data(CFDataCreate(kCFAllocatorDefault,
                                        reinterpret_cast<const UInt8*>(text.data()),
                                        static_cast<CFIndex>(text.size())));
  if (!data) return nullptr;
  CFPropertyListRef list = CFPropertyListCreateFromXMLData(
      kCFAllocatorDefault, data.get(), kCFPropertyListMutableContainers, nullptr);
  if (list && CFGetTypeID(list) == CFDictionaryGetTypeID()) {
    return static_cast<CFMutableDictionaryRef>(const_cast<void*>(list));
  }
  if (list) CFRelease(list);
  return nullptr;
}

bool WriteAll(int fd, const UInt8* bytes, size_t size) {
  while (size > 0) {
    const ssize_t put = write(fd, bytes, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

// Opens the file for update and locks it, creating it (mode 0664) when missing. The lock counts
// only while the path still names the locked file (someone may have removed or replaced it);
// otherwise the newer file is opened and locked again.
UniqueFd OpenLocked(const std::string& path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    UniqueFd fd(open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd && errno == ENOENT) {
      fd.reset(
          open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kNewFileMode));
      if (fd) fchmod(fd.get(), kNewFileMode);  // whatever the file-creation mask
      if (!fd && errno == EEXIST) continue;
    }
    if (!fd) return fd;
    struct stat opened {};
    struct stat named {};
    if (flock(fd.get(), LOCK_EX) != 0 || fstat(fd.get(), &opened) != 0 ||
        !S_ISREG(opened.st_mode)) {
      return UniqueFd();
    }
    if (stat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino) {
      return fd;
    }
  }
  return UniqueFd();
}

}  // namespace

std::string VQPreferencesPath() {
  if (const char* path = std::getenv("VQ_T4410_PREFERENCES"); path && *path) return path;
  return "/etc/orvane-t4410/orvane.printers.T4410.plist";
}

Boolean VQPropertyIsWritable() {
  const std::string path = VQPreferencesPath();
  // Exactly what a write does: open an existing file for update (without blocking on a FIFO or
  // following a link placed there), or create it in its folder.
  if (UniqueFd(open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK))) {
    return true;
  }
  if (errno != ENOENT) return false;
  // A missing file could be created when its folder takes new files. The folder is asked
  // rather than a file made and removed again: another process may create the real file in
  // between, and removing that would lose its keys.
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

Boolean VQPropertyGetString(CFStringRef key, CFStringRef* value) {
  if (!key || !value) return false;
  const UniqueFd fd(open(VQPreferencesPath().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  std::string text;
  // The shared lock keeps a writer's rewrite from being read half done.
  if (!fd || flock(fd.get(), LOCK_SH) != 0 || !ReadAll(fd.get(), &text)) return false;
  ScopedCF<CFMutableDictionaryRef> dict(ParseDictionary(text));
  if (!dict) return false;
  const void* found = CFDictionaryGetValue(dict.get(), key);
  if (!found || CFGetTypeID(found) != CFStringGetTypeID()) return false;
  *value = static_cast<CFStringRef>(CFRetain(found));
  return true;
}

Boolean VQPropertySetStirng(CFStringRef key, CFStringRef value) {
  if (!key || !value || !VQPropertyIsWritable()) return false;
  const std::string path = VQPreferencesPath();
  const UniqueFd locked = OpenLocked(path);
  if (!locked) return false;
  std::string text;
  if (!ReadAll(locked.get(), &text)) return false;
  // An empty file (just created) starts a new dictionary; one that is not a dictionary is
  // left alone rather than replaced by a dictionary of one key.
  ScopedCF<CFMutableDictionaryRef> dict(
      text.empty()
          ? CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                      &kCFTypeDictionaryValueCallBacks)
          : ParseDictionary(text));
  if (!dict) return false;
  CFDictionarySetValue(dict.get(), key, value);
  ScopedCF<CFDataRef> data(CFPropertyListCreateXMLData(kCFAllocatorDefault, dict.get()));
  if (!data) return false;

  // Rewritten in place: the new text first, then the file cut to its length. Readers wait on
  // the lock, so none sees the file half written.
  const auto size = static_cast<size_t>(CFDataGetLength(data.get()));
  // Set-id bits have no place on a preferences file; a write by anyone but root drops them too.
  struct stat info {};
  if (fstat(locked.get(), &info) == 0 && (info.st_mode & (S_ISUID | S_ISGID)) != 0) {
    fchmod(locked.get(), info.st_mode & 01777);  // best effort: only the owner or root may
  }
  return lseek(locked.get(), 0, SEEK_SET) == 0 &&
         WriteAll(locked.get(), CFDataGetBytePtr(data.get()), size) &&
         ftruncate(locked.get(), static_cast<off_t>(size)) == 0 && fsync(locked.get()) == 0;
}
