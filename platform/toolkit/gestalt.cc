// Gestalt: the system version, configurable from the user's side.
#include "platform/toolkit/gestalt.h"

#include "platform/toolkit/user-system.h"

namespace {

// Keeps one process-wide optional version, which SetSystemVersion replaces and Gestalt reads.
// While it is empty, even the version selector answers gestaltUndefSelectorErr, and *response is
// written only when the call succeeds.
std::optional<SInt32>& SystemVersion() {
  static std::optional<SInt32> version = vq::toolkit::kDefaultSystemVersion;
  return version;
}

}  // namespace

OSErr Gestalt(OSType selector, SInt32* response) {
  if (!response) return paramErr;
  if (selector != gestaltSystemVersion || !SystemVersion()) return gestaltUndefSelectorErr;
  *response = *SystemVersion();
  return noErr;
}

namespace vq::toolkit {

void SetSystemVersion(std::optional<SInt32> version) {
  SystemVersion() = version;
}

}  // namespace vq::toolkit
