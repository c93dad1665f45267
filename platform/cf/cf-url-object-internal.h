// The file-URL record: an absolute POSIX path (UTF-8) and whether it names a folder.
// Internal to platform/cf.
#pragma once

#include <string>

#include "platform/cf/cf-object-internal.h"
#include "platform/cf/cf-url.h"

struct VQCFURL final : vq::cf::Object {
  static constexpr CFTypeID kTypeID = vq::cf::kURLTypeID;
  VQCFURL(std::string file_path, bool directory)
      : Object(kTypeID), path(std::move(file_path)), is_directory(directory) {}
  bool Equals(const Object& other) const override {
    const auto& that = static_cast<const VQCFURL&>(other);
    return path == that.path && is_directory == that.is_directory;
  }
  CFHashCode Hash() const override { return std::hash<std::string>{}(path); }
  std::u16string Describe() const override;

  std::string path;
  bool is_directory;
};

namespace vq::cf {

// A new URL for path (made absolute against the working folder, without a trailing slash).
VQCFURL* CreateFileURL(const std::string& path, bool is_directory);
// The path of a URL reference, or an empty string.
std::string PathOf(CFURLRef url);

}  // namespace vq::cf
