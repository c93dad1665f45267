// Where the app finds the printer's PPD: installed beside it, or in the source tree when the app
// runs from its build tree.
#pragma once

#include <string>

namespace vqapp {

// The PPD's path: VQ_T4410_PPD when set, the installed PPD (relative to the program's own
// folder), or the source tree's when the program is the one in the build tree.
std::string FindPpd();

}  // namespace vqapp
