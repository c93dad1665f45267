// Keeps parsed PPDs by path, checked against the file's status on every look-up; a PPD not
// in memory is read from its compiled copy on disk, or compiled with libcups and kept there.
#include "platform/ppd/ppd-cache.h"

#include <sys/stat.h>

#include <map>
#include <mutex>

#include "platform/ppd/ppd-compile-internal.h"
#include "platform/ppd/ppd-disk-cache.h"
#include "platform/ppd/ppd-model-codec.h"

namespace vq::ppd {

namespace {

// What identifies one version of a file.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long mtimeNs = 0;
  bool operator==(const FileStamp&) const = default;
};

struct Entry {
  FileStamp stamp;
  std::shared_ptr<const Model> model;
};

// Few printers are open at once; past this many files the cache starts afresh.
constexpr size_t kMaxEntries = 64;

std::mutex cacheMutex;
std::map<std::string, Entry> cacheEntries;
long parseCount = 0;

bool StampOf(const std::string& path, FileStamp& stamp) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  stamp.device = status.st_dev;
  stamp.inode = status.st_ino;
  stamp.size = status.st_size;
  stamp.mtimeNs =
      static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
  return true;
}

std::shared_ptr<const Model> ModelFromBytes(std::string_view bytes) {
  ModelParts parts;
  return DecodeModelParts(bytes, &parts) ? Model::FromParts(std::move(parts)) : nullptr;
}

// The model of the PPD at path: from its compiled copy on disk when that was made from this
// very file, otherwise compiled with libcups and kept on disk (when the file did not change
// while it was compiled). The compiled copy holds only what the file says: the printer's
// installed options are applied to each context when it is opened, from the ticket, exactly
// as for a fresh compile, so a copy serves every printer that uses the PPD.
std::shared_ptr<const Model> LoadModel(const std::string& path) {
  DiskKey key;
  const bool keyed = DiskKeyOf(path, &key);
  if (keyed) {
    if (std::optional<std::string> kept = ReadCompiledPPD(key)) {
      if (std::shared_ptr<const Model> model = ModelFromBytes(*kept)) return model;
    }
  }
  std::string bytes;
  if (!CompileWithCups(path, &bytes)) return nullptr;
  std::shared_ptr<const Model> model = ModelFromBytes(bytes);
  DiskKey after;
  if (model && keyed && DiskKeyOf(path, &after) && key == after) WriteCompiledPPD(key, bytes);
  return model;
}

}  // namespace

std::shared_ptr<const Model> GetCachedModel(const std::string& path) {
  FileStamp stamp;
  if (!StampOf(path, stamp)) return nullptr;
  std::lock_guard lock(cacheMutex);
  auto found = cacheEntries.find(path);
  if (found != cacheEntries.end() && found->second.stamp == stamp) return found->second.model;
  ++parseCount;
  std::shared_ptr<const Model> model = LoadModel(path);
  if (!model) {
    if (found != cacheEntries.end()) cacheEntries.erase(found);
    return nullptr;
  }
  if (found == cacheEntries.end() && cacheEntries.size() >= kMaxEntries) cacheEntries.clear();
  cacheEntries[path] = Entry{stamp, model};
  return model;
}

long CacheParseCount() {
  std::lock_guard lock(cacheMutex);
  return parseCount;
}

void ClearCache() {
  std::lock_guard lock(cacheMutex);
  cacheEntries.clear();
}

}  // namespace vq::ppd
