// The run's private folder: made with mkdtemp, removed with all it holds.
#include "host/core/private-folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vq::host {

// Make stores the path only after mkdtemp succeeds, so an empty path_ tells the destructor there
// is nothing to remove. Removal errors go into an error_code that is dropped.
PrivateFolder::~PrivateFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

bool PrivateFolder::Make(std::string* error) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vqdialog-XXXXXX";
  // mkdtemp writes the chosen name over the X's in pattern itself.
  if (mkdtemp(pattern.data()) == nullptr) {
    *error = "cannot make a private folder in " + pattern.substr(0, pattern.rfind('/')) + ": " +
             std::strerror(errno);
    return false;
  }
  path_ = pattern;
  return true;
}

}  // namespace vq::host
