// Where a file: device may write: only into a folder that the server's user owns and that no
// other user can write, never onto a file (PAPPL appends each job to a file it is given).
#pragma once

#include <string>

namespace vqapp {

// Why the printer's device URI may not be used, or "" when it may (every URI that is not file:).
std::string FileDeviceRefusal(const std::string& device_uri);

}  // namespace vqapp
