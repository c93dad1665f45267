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
//
// causes (may be null) receives, by option index, the installable option and the choice it is
// installed at that rule each flagged choice out (the first such constraint in file order).
struct FixedCause {
  int mainIndex = 0;
  int optionIndex = 0;
};
std::vector<uint8_t> ComputeFixedConstraints(const Model& model, const InstalledOptions& installed,
                                             std::vector<FixedCause>* causes = nullptr);

}  // namespace vq::ppd
