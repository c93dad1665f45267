// The installed units of a printer, the PPD's installable options' choices.
#pragma once

#include <map>
#include <string>

#include "printer-app/ppd-model.h"

namespace vqapp {

// The installed units of one printer: each installable option's choice (the PPD's default where
// the administrator set none).
using InstalledUnits = std::map<std::string, std::string>;
InstalledUnits DefaultUnits(const PpdModel& model);

}  // namespace vqapp
