// The compiled-PPD cache on disk. One file per PPD path (and locale settings): a header naming
// the format and the PPD version it was made from, then the model parts' bytes. A file is read
// only when it is a regular file of this user's in a folder of this user's, and used only when
// its header matches in full; whatever is wrong with it makes a miss, and the next compile
// replaces it. The cache keeps the entries of the PPDs used last (kMaxEntries): a dialog on a
// queue reads the queue's PPD from a folder of its own each run, so the entries of PPDs that are
// gone would otherwise pile up.
#include "platform/ppd/ppd-disk-cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "files/private-file.h"
#include "owners/unique-fd.h"
#include "platform/ppd/ppd-model-codec.h"

namespace vq::ppd {

namespace {

// "VQPC" and the format's version: raise the version whenever the byte form or what the
// compile makes of a PPD changes, so that older files become misses.
constexpr uint32_t kMagic = 0x43505156;
constexpr uint32_t kFormatVersion = 1;
// Larger files are never read (a compiled PPD is a few hundred kilobytes at most).
constexpr off_t kMaxFileSize = 64 << 20;
// The entries kept; a write beyond them removes those used longest ago. A read that hits
// refreshes its entry's time, so the PPDs in use stay.
constexpr std::size_t kMaxEntries = 32;

std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? std::string(value) : std::string();
}

// libcups keeps a PPD's texts for the language the locale settings name (dropping the others'
// translations), so a compiled PPD belongs to those settings as well as to the file.
std::string LanguageSettings() {
  std::string settings;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    settings += name;
    settings += '=';
    settings += value ? value : "";
    settings += '\n';
  }
  return settings;
}

// The folder when it is a folder of this user's (not a link to one); false otherwise.
bool OwnFolder(const std::string& folder) {
  struct stat status {};
  return !folder.empty() && lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
         status.st_uid == geteuid();
}

// The entry's file name: a hash (FNV-1a) of the path and settings; the header holds them whole.
std::string EntryPath(const std::string& folder, const DiskKey& key) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (const std::string* text : {&key.path, &key.language})
    for (unsigned char c : *text) hash = (hash ^ c) * 0x100000001b3ULL;
  char name[32];
  std::snprintf(name, sizeof name, "ppd-%016llx.cache", static_cast<unsigned long long>(hash));
  return folder + "/" + name;
}

std::string Header(const DiskKey& key) {
  ByteWriter writer;
  writer.U32(kMagic);
  writer.U32(kFormatVersion);
  writer.Text(key.path);
  writer.U64(key.device);
  writer.U64(key.inode);
  writer.U64(key.size);
  writer.U64(static_cast<uint64_t>(key.mtimeNs));
  writer.U64(static_cast<uint64_t>(key.ctimeNs));
  writer.Text(key.language);
  return writer.bytes();
}

// The whole content of a regular file of this user's, opened without following a link or
// waiting on a pipe; nothing otherwise.
std::optional<std::string> ReadOwnFile(const std::string& path) {
  const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat status {};
  if (!fd || fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_uid != geteuid() || status.st_size > kMaxFileSize)
    return std::nullopt;
  std::string content(static_cast<size_t>(status.st_size), '\0');
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t got = read(fd.get(), content.data() + done, content.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;
    done += static_cast<size_t>(got);
  }
  return content;
}

// Removes the entries of the folder beyond the kMaxEntries used last (by modification time, which
// a hit refreshes). Only this user's regular files named as entries are looked at.
void KeepRecentEntries(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::pair<int64_t, std::string>> entries;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat status {};
    if (name.rfind("ppd-", 0) != 0 || name.size() < 10 ||
        name.compare(name.size() - 6, 6, ".cache") != 0 ||
        fstatat(dirfd(dir), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode) || status.st_uid != geteuid()) {
      continue;
    }
    entries.emplace_back(
        static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec, name);
  }
  if (entries.size() > kMaxEntries) {
    std::sort(entries.begin(), entries.end(), std::greater<>());
    for (std::size_t i = kMaxEntries; i < entries.size(); ++i) {
      unlinkat(dirfd(dir), entries[i].second.c_str(), 0);
    }
  }
  closedir(dir);
}

}  // namespace

std::string DiskCacheFolder() {
  std::string base = AbsoluteEnv("XDG_CACHE_HOME");
  if (base.empty()) {
    const std::string home = AbsoluteEnv("HOME");
    if (home.empty()) return std::string();
    base = home + "/.cache";
  }
  return base + "/vqdialog";
}

bool DiskKeyOf(const std::string& path, DiskKey* key) {
  char resolved[PATH_MAX];
  struct stat status {};
  if (!realpath(path.c_str(), resolved) || stat(resolved, &status) != 0 || !S_ISREG(status.st_mode))
    return false;
  key->path = resolved;
  key->device = status.st_dev;
  key->inode = status.st_ino;
  key->size = static_cast<uint64_t>(status.st_size);
  key->mtimeNs = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  key->ctimeNs = static_cast<int64_t>(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
  key->language = LanguageSettings();
  return true;
}

std::optional<std::string> ReadCompiledPPD(const DiskKey& key) {
  const std::string folder = DiskCacheFolder();
  if (!OwnFolder(folder)) return std::nullopt;
  const std::string entry = EntryPath(folder, key);
  std::optional<std::string> content = ReadOwnFile(entry);
  const std::string header = Header(key);
  if (!content || content->compare(0, header.size(), header) != 0) return std::nullopt;
  // Used now: the entry stays among those kept.
  utimensat(AT_FDCWD, entry.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
  return content->substr(header.size());
}

void WriteCompiledPPD(const DiskKey& key, std::string_view bytes) {
  const std::string folder = DiskCacheFolder();
  if (folder.empty()) return;
  // The cache folder's parent is made too when missing, owner-only as the folder itself.
  mkdir(folder.substr(0, folder.find_last_of('/')).c_str(), 0700);
  mkdir(folder.c_str(), 0700);
  if (!OwnFolder(folder)) return;
  std::string content = Header(key);
  content.append(bytes);
  std::string ignored;
  vq::files::WritePrivateFile(EntryPath(folder, key), content, &ignored);
  KeepRecentEntries(folder);
}

}  // namespace vq::ppd
