// What the app's callbacks share: the printer's description from the PPD, the secrets of jobs in
// flight, and where each printer's installed units are kept.
#pragma once

#include <pappl/pappl.h>

#include <mutex>
#include <string>

#include "printer-app/job-secrets.h"
#include "printer-app/ppd-model.h"
#include "printer-app/printer-profile.h"

namespace vqapp {

struct AppContext {
  explicit AppContext(PpdModel m) : model(std::move(m)) {}

  PpdModel model;
  SecretStore secrets;
  RefusedJobs refused;
  std::string units_dir;  // one file per printer; empty: every printer has the PPD's defaults

  // The units installed on printer (the PPD's defaults for what its administrator did not set).
  InstalledUnits UnitsOf(pappl_printer_t* printer) const;
  // Keeps units for printer; false when they cannot be written.
  bool SaveUnits(pappl_printer_t* printer, const InstalledUnits& units) const;
};

// The context a printer's driver data carries.
AppContext* ContextOf(pappl_printer_t* printer);

}  // namespace vqapp
