// File URLs and reading or replacing a whole file through one.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "owners/unique-fd.h"
#include "platform/cf/cf-data.h"
#include "platform/cf/cf-string-object-internal.h"
#include "platform/cf/cf-url-object-internal.h"

// Turns POSIX paths into file URL objects and reads or rewrites whole files through them. URLs
// made from a string, from raw bytes or by appending a component all go through CreateFileURL,
// which makes the path absolute and drops trailing slashes, so whether a URL means a folder is
// kept only in is_directory. The accessors check the object's type with As and answer null, false
// or an empty string for anything else. The two resource calls open the stored path, loop over
// read or write, and turn errno into the negative error codes.
std::u16string VQCFURL::Describe() const {
  std::u16string text;
  vq::cf::FromUTF8("file://" + path + (is_directory && path != "/" ? "/" : ""), &text);
  return text;
}

namespace vq::cf {

// Returns a new object the caller owns, or null for an empty path or when the current directory
// cannot be had. With the current directory "/home/u", "docs//" becomes "/home/u/docs/" plus a
// slash and is then trimmed to "/home/u/docs". The root keeps its single slash, and "." or ".."
// components stay as given.
VQCFURL* CreateFileURL(const std::string& path, bool is_directory) {
  if (path.empty()) return nullptr;
  std::string absolute = path;
  if (absolute[0] != '/') {
    std::vector<char> cwd(4096);
    if (getcwd(cwd.data(), cwd.size()) == nullptr) return nullptr;
    absolute = std::string(cwd.data()) + "/" + absolute;
  }
  while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
  return new VQCFURL(std::move(absolute), is_directory);
}

// CreateFileURL refuses empty paths, so an empty result means that url was not a URL object.
std::string PathOf(CFURLRef url) {
  const VQCFURL* u = As<VQCFURL>(url);
  return u == nullptr ? std::string() : u->path;
}

}  // namespace vq::cf

namespace {

// Must get errno as the failed call left it. ENOTDIR counts as not found because a parent in the
// path is no folder.
SInt32 ErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return kCFURLResourceNotFoundError;
    case EACCES:
    case EPERM:
    case EROFS:
      return kCFURLResourceAccessViolationError;
    default:
      return kCFURLUnknownError;
  }
}

}  // namespace

CFTypeID CFURLGetTypeID(void) {
  return VQCFURL::kTypeID;
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef filePath, CFURLPathStyle,
                                       Boolean isDirectory) {
  if (vq::cf::As<vq::cf::String>(filePath) == nullptr) return nullptr;
  return vq::cf::CreateFileURL(vq::cf::ToUTF8(vq::cf::TextOf(filePath)), isDirectory);
}

CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef, const UInt8* path, CFIndex length,
                                                 Boolean isDirectory) {
  if (path == nullptr || length <= 0) return nullptr;
  return vq::cf::CreateFileURL(
      std::string(reinterpret_cast<const char*>(path), static_cast<size_t>(length)), isDirectory);
}

CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef, CFURLRef url, CFStringRef component,
                                               Boolean isDirectory) {
  const VQCFURL* base = vq::cf::As<VQCFURL>(url);
  if (base == nullptr || vq::cf::As<vq::cf::String>(component) == nullptr) return nullptr;
  std::string path = base->path;
  // The root already ends in a slash: "/" with "a" gives "/a", and "/tmp" with "a" gives "/tmp/a".
  if (path != "/") path += '/';
  path += vq::cf::ToUTF8(vq::cf::TextOf(component));
  return vq::cf::CreateFileURL(path, isDirectory);
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle) {
  const VQCFURL* u = vq::cf::As<VQCFURL>(url);
  if (u == nullptr) return nullptr;
  std::u16string text;
  // A path made from raw bytes need not be valid UTF-8, and then there is no string to return.
  if (!vq::cf::FromUTF8(u->path, &text)) return nullptr;
  return vq::cf::String::Create(std::move(text), false);
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean, UInt8* buffer, CFIndex maxBufLen) {
  const VQCFURL* u = vq::cf::As<VQCFURL>(url);
  // The comparison is >= to leave room for the terminator: "/tmp" has 4 bytes and needs maxBufLen
  // of at least 5. Comparing as signed CFIndex also refuses a negative length.
  if (u == nullptr || buffer == nullptr || static_cast<CFIndex>(u->path.size()) >= maxBufLen) {
    return false;
  }
  std::memcpy(buffer, u->path.c_str(), u->path.size() + 1);
  return true;
}

Boolean CFURLHasDirectoryPath(CFURLRef url) {
  const VQCFURL* u = vq::cf::As<VQCFURL>(url);
  return u != nullptr && u->is_directory;
}

Boolean CFURLCreateDataAndPropertiesFromResource(CFAllocatorRef, CFURLRef url,
                                                 CFDataRef* resourceData,
                                                 CFDictionaryRef* properties, CFArrayRef,
                                                 SInt32* errorCode) {
  // The outputs are cleared before any check, so after every failure the caller finds null in them
  // and not a stale pointer.
  if (resourceData != nullptr) *resourceData = nullptr;
  if (properties != nullptr) *properties = nullptr;
  auto fail = [errorCode](SInt32 code) {
    if (errorCode != nullptr) *errorCode = code;
    return static_cast<Boolean>(false);
  };
  const VQCFURL* u = vq::cf::As<VQCFURL>(url);
  if (u == nullptr) return fail(kCFURLImproperArgumentsError);
  const vq::UniqueFd fd(open(u->path.c_str(), O_RDONLY | O_CLOEXEC));
  // errno is read before fd goes out of scope, so closing the file cannot change the reported
  // code.
  if (!fd) return fail(ErrorFromErrno(errno));
  std::vector<UInt8> content;
  UInt8 chunk[65536];
  for (;;) {
    // A read may return fewer bytes than asked, so only n bytes are appended and only 0 ends the
    // loop. The loop runs even when resourceData is null.
    const ssize_t n = read(fd.get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(ErrorFromErrno(errno));
    }
    if (n == 0) break;
    content.insert(content.end(), chunk, chunk + n);
  }
  if (resourceData != nullptr) {
    *resourceData = CFDataCreate(nullptr, content.data(), static_cast<CFIndex>(content.size()));
  }
  if (errorCode != nullptr) *errorCode = 0;
  return true;
}

Boolean CFURLWriteDataAndPropertiesToResource(CFURLRef url, CFDataRef data, CFDictionaryRef,
                                              SInt32* errorCode) {
  auto fail = [errorCode](SInt32 code) {
    if (errorCode != nullptr) *errorCode = code;
    return static_cast<Boolean>(false);
  };
  const VQCFURL* u = vq::cf::As<VQCFURL>(url);
  if (u == nullptr || data == nullptr) return fail(kCFURLImproperArgumentsError);
  // The file is rewritten in place (not replaced by a renamed copy), so that a file the user
  // may write in a folder the user may not write still works, with its owner and mode kept.
  vq::UniqueFd fd(open(u->path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!fd) return fail(ErrorFromErrno(errno));
  const UInt8* bytes = CFDataGetBytePtr(data);
  size_t left = static_cast<size_t>(CFDataGetLength(data));
  while (left > 0) {
    // A write may take only part of the bytes: if 65536 of 100000 are taken, the next round starts
    // there with 34464 left.
    const ssize_t n = write(fd.get(), bytes, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(ErrorFromErrno(errno));
    }
    bytes += n;
    left -= static_cast<size_t>(n);
  }
  // Closing explicitly, not in the destructor, lets an error that shows up only at close still
  // make the call fail.
  if (!fd.Close()) return fail(ErrorFromErrno(errno));
  if (errorCode != nullptr) *errorCode = 0;
  return true;
}
