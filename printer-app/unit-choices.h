// Which choices the printer's installed units allow: a choice that the PPD's constraints forbid
// with the units as installed is not advertised and is refused in jobs.
#pragma once

#include <cups/ppd.h>

#include <set>
#include <string>
#include <utility>

#include "printer-app/ppd-model.h"
#include "printer-app/printer-profile.h"

namespace vqapp {

// (keyword, choice) pairs that a missing unit rules out, found with libcups's constraint
// functions on ppd (model's open PPD), which is left marked with its defaults and units.
using ExcludedChoices = std::set<std::pair<std::string, std::string>>;
ExcludedChoices ChoicesUnitsRuleOut(const PpdModel& model, ppd_file_t* ppd,
                                    const InstalledUnits& units);

}  // namespace vqapp
