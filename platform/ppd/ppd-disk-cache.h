// The per-user cache of compiled PPDs on disk: the byte form of a PPD's model parts, kept under
// the user's cache folder and used only while the PPD file is the very one it was made from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vq::ppd {

// What one version of a PPD, read in one setting, is known by.
struct DiskKey {
  std::string path;  // absolute, links resolved
  uint64_t device = 0, inode = 0, size = 0;
  int64_t mtimeNs = 0, ctimeNs = 0;
  std::string language;  // the locale settings libcups reads the PPD's texts under
  bool operator==(const DiskKey&) const = default;
};

// The key of the PPD at path as it is now; false when it cannot be had (the file is gone).
bool DiskKeyOf(const std::string& path, DiskKey* key);

// The compiled bytes kept for the key; nothing when there is no cache, no entry, or the entry
// is not exactly one written for this key (a stale, damaged, foreign or unsafe file).
std::optional<std::string> ReadCompiledPPD(const DiskKey& key);

// Keeps the compiled bytes for the key, replacing the PPD's entry whole. A cache that cannot be
// written is not an error: nothing is kept.
void WriteCompiledPPD(const DiskKey& key, std::string_view bytes);

// The cache folder: $XDG_CACHE_HOME/vqdialog, or ~/.cache/vqdialog ($HOME); empty when neither
// is set to an absolute path.
std::string DiskCacheFolder();

}  // namespace vq::ppd
