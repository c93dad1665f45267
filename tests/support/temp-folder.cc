// The temporary folder owner: mkdtemp to make it, a recursive removal that also clears modes a
// test took away, so that nothing it made is left behind.
#include "tests/support/temp-folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#include "tests/support/file-text.h"

namespace vq::testsupport {

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& prefix, const fs::path& base) {
  std::error_code ec;
  fs::path parent = base.empty() ? fs::temp_directory_path(ec) : base;
  if (ec) {
    error_ = "no temporary folder: " + ec.message();
    return;
  }
  const std::string name = (parent / (prefix + "-XXXXXX")).string();
  std::string pattern = name;  // mkdtemp fills in the X's, even when it fails
  if (mkdtemp(pattern.data()) == nullptr) {
    error_ = "cannot make " + name + ": " + std::strerror(errno);
    return;
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  Remove();
}

TempFolder::TempFolder(TempFolder&& other) noexcept
    : path_(std::exchange(other.path_, {})), error_(std::move(other.error_)), keep_(other.keep_) {}

TempFolder& TempFolder::operator=(TempFolder&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::exchange(other.path_, {});
    error_ = std::move(other.error_);
    keep_ = other.keep_;
  }
  return *this;
}

void TempFolder::Remove() {
  if (path_.empty() || keep_) return;
  std::error_code ec;
  // A test may have taken the owner's permissions away from a folder inside; give them back
  // first, or the removal could not look into it (when not running as root).
  for (auto it = fs::recursive_directory_iterator(path_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
  }
  fs::remove_all(path_, ec);
  path_.clear();
}

std::optional<fs::path> TempFolder::Write(const std::string& name, const std::string& text) const {
  if (path_.empty()) return std::nullopt;
  const fs::path file = path_ / name;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec || !WriteFile(file, text)) return std::nullopt;
  return file;
}

std::optional<std::string> TempFolder::Read(const std::string& name) const {
  if (path_.empty()) return std::nullopt;
  return ReadFile(path_ / name);
}

}  // namespace vq::testsupport
