// The PPD's default units.
#include "printer-app/printer-profile.h"

namespace vqapp {

// Keeps only the options in the installable group, by keyword; a repeated keyword keeps its last
// default.
InstalledUnits DefaultUnits(const PpdModel& model) {
  InstalledUnits units;
  for (const PpdOption& option : model.options()) {
    if (option.group == kInstallableGroup) units[option.keyword] = option.default_choice;
  }
  return units;
}

}  // namespace vqapp
