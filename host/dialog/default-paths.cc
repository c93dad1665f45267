// Default paths from the running program's place. The build tree's paths and the install
// layout below a prefix are compiled in by CMake.
#include "host/dialog/default-paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace vq::host {
namespace {

// Works out the default paths from where the running executable lies. FindDefaultPaths strips the
// install folder from the program's path to get a prefix, and falls back to the build tree's paths
// when any step fails.
bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // "/usr/bin/x" gives "/usr/bin"; both "/x" and a path without a slash give "/".
  return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

DefaultPaths FindDefaultPaths() {
  char self[PATH_MAX];
  // readlink adds no terminating zero, so the string below is built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length > 0) {
    const std::string program(self, static_cast<std::size_t>(length));
    const std::string bindir = ParentOf(program);
    const std::string suffix = "/" VQ_INSTALL_BINDIR;
    // The strict comparison demands a non-empty prefix: with a suffix of "/bin", "/opt/vq/bin"
    // gives "/opt/vq", but "/bin" alone does not match.
    if (bindir.size() > suffix.size() &&
        bindir.compare(bindir.size() - suffix.size(), suffix.size(), suffix) == 0) {
      const std::string prefix = bindir.substr(0, bindir.size() - suffix.size());
      const std::string plugins = prefix + "/" VQ_INSTALL_PLUGINS;
      if (IsDirectory(plugins)) {
        return {prefix + "/" VQ_INSTALL_PPD, plugins, prefix + "/" VQ_INSTALL_FILTER,
                prefix + "/" VQ_INSTALL_WEB};
      }
    }
  }
  return {VQ_BUILD_PPD, VQ_BUILD_PLUGINS, VQ_BUILD_FILTER, VQ_BUILD_WEB};
}

}  // namespace vq::host
