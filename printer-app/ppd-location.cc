// Finding the PPD.
#include "printer-app/ppd-location.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vqapp {

// Returns the first PPD path that applies: a non-empty VQ_T4410_PPD, taken without checking that
// the file exists, then one worked out from where /proc/self/exe points, then the compiled-in path
// when neither gives an answer.
std::string FindPpd() {
  if (const char* path = std::getenv("VQ_T4410_PPD"); path && *path) return path;
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path installed =
        self.parent_path() / VQ_APP_BIN_TO_DATA / "cups/model/orvane/orvane-t4410.ppd";
    if (std::filesystem::exists(installed, error)) return installed.lexically_normal().string();
    if (self.parent_path() == std::filesystem::path(VQ_APP_BUILD_DIR)) return VQ_APP_SOURCE_PPD;
  }
  return VQ_APP_INSTALLED_PPD;
}

}  // namespace vqapp
