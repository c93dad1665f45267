// A temporary folder owned by a test: made with mkdtemp, removed with everything in it when the
// owner goes, with helpers to write and read the files it holds.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vq::testsupport {

class TempFolder {
 public:
  // Makes a new folder named PREFIX-XXXXXX under base (the system's temporary folder when
  // empty). ok() tells whether it was made; error() says why not.
  explicit TempFolder(const std::string& prefix, const std::filesystem::path& base = {});
  ~TempFolder();
  TempFolder(TempFolder&& other) noexcept;
  TempFolder& operator=(TempFolder&& other) noexcept;
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& error() const { return error_; }

  // The folder itself, and a name inside it (which may hold '/' for nested files).
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  std::filesystem::path Path(const std::string& name) const { return path_ / name; }

  // Writes text as the whole file name (parent folders made as needed); returns its path, or
  // nothing when it cannot be written.
  std::optional<std::filesystem::path> Write(const std::string& name,
                                             const std::string& text) const;
  // The whole file name; nothing when it cannot be read.
  std::optional<std::string> Read(const std::string& name) const;

  // Leaves the folder in place when the owner goes (for a look after a failed test).
  void Keep() { keep_ = true; }

 private:
  void Remove();

  std::filesystem::path path_;
  std::string error_;
  bool keep_ = false;
};

}  // namespace vq::testsupport
