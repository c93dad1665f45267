// What one printer offers over IPP: the PPD's options split into those the standard attributes
// stand for, the vendor attributes, and those not reachable, given the units the printer has.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "printer-app/ppd-model.h"

namespace vqapp {

// The PPD options that standard IPP attributes (or the job's standard security attributes) set,
// and so are never vendor attributes.
bool IsStandardOption(const std::string& keyword);

// The options spent on vendor attributes, at most max_vendor: first those that change the
// printer's stream (print mode, hold location, colour configuration, screens), then those users
// choose most, then the rest in the PPD's order. Installable options are never job attributes.
std::vector<const PpdOption*> VendorOptions(const PpdModel& model, std::size_t max_vendor);

// The installed units of one printer: each installable option's choice (the PPD's default where
// the administrator set none).
using InstalledUnits = std::map<std::string, std::string>;
InstalledUnits DefaultUnits(const PpdModel& model);

}  // namespace vqapp
