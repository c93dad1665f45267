// A PPD for the benchmarks: the project's PPD with its constraints replaced by a given number
// of generated ones between its own options and choices.
#pragma once

#include <string>

namespace vq::pane_bench {

// Writes the PPD to path; false when the source cannot be read or the result written.
bool WriteConstraintPPD(const std::string& sourcePath, int constraints, const std::string& path);

}  // namespace vq::pane_bench
