// Fixed-constraint flags: the choices that the printer's installed options rule out,
// whatever else is chosen.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/ppd/ppd-model.h"

namespace vq::ppd {

// Installed options as the printer-info ticket gives them: main keyword -> choice keyword.
using InstalledOptions = std::map<std::string, std::string>;

// One flag per option index (entry 0 unused): 1 when a UI constraint between that choice
// and an installable option is active for the installed choice of that option. An
// installable option missing from `installed`, or set to a keyword it lacks, stands at its
// PPD default. Only constraints whose other side is an installable option count.
std::vector<uint8_t> ComputeFixedConstraints(const Model& model, const InstalledOptions& installed);

}  // namespace vq::ppd
