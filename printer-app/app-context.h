// What the app's callbacks share: the printer's description from the PPD, the secrets of jobs in
// flight, and where each printer's installed units are kept.
#pragma once

#include <pappl/pappl.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "printer-app/job-secrets.h"
#include "printer-app/limited-run.h"
#include "printer-app/ppd-mapping.h"
#include "printer-app/ppd-model.h"
#include "printer-app/printer-profile.h"
#include "printer-app/waiting-jobs.h"

namespace vqapp {

struct AppContext {
  explicit AppContext(PpdModel m) : model(std::move(m)) {}

  PpdModel model;
  std::string base_name;  // the program's name, which PAPPL's socket is named after
  bool serving = true;    // the command line runs the server (else the system only lists drivers)
  SecretStore secrets;
  RefusedJobs refused;
  // Ended jobs each printer keeps in its history (at least; PAPPL keeps those of the last
  // minute too): -o max-completed-jobs, 100 by default as in PAPPL.
  int max_completed_jobs = 100;
  WaitingJobs waiting;      // jobs held until their owner gives the PIN
  ConversionLimits limits;  // of each PDF conversion and each raster or image document
  std::string units_dir;    // one file per printer; empty: every printer has the PPD's defaults
  // When (nanoseconds since the epoch) each printer's units file was last changed as applied
  // (the main loop's timer only).
  std::map<std::string, long long> units_applied;

  // The units installed on printer (the PPD's defaults for what its administrator did not set).
  InstalledUnits UnitsOf(pappl_printer_t* printer) const;
  InstalledUnits UnitsOf(const std::string& printer_name) const;
  // Keeps units for the printer named printer_name; false when they cannot be written.
  bool SaveUnits(const std::string& printer_name, const InstalledUnits& units) const;
  // Sets the units named in changes (KEYWORD, CHOICE; names that are not units are ignored) of
  // the printer named printer_name and keeps them: the units as kept, or nothing with the reason
  // in error. The command line and the web page both set units through here.
  std::optional<InstalledUnits> ChangeUnits(
      const std::string& printer_name,
      const std::vector<std::pair<std::string, std::string>>& changes, std::string& error) const;
  // The file of a printer's units.
  std::string UnitsPath(const std::string& printer_name) const;

  // The PPD<->IPP mapping of printer for its installed units, made on first use; the mapping of
  // the PPD's default units for none. Null only when the PPD cannot be opened.
  std::shared_ptr<const PpdMapping> MappingOf(pappl_printer_t* printer);
  // Makes printer's mapping anew from its units as kept (after they changed).
  std::shared_ptr<const PpdMapping> RemakeMapping(pappl_printer_t* printer);

 private:
  std::shared_ptr<const PpdMapping> MakeMapping(const std::string& printer_name);

  std::mutex mappings_mutex_;
  std::map<std::string, std::shared_ptr<const PpdMapping>> mappings_;  // by printer name, "" none
  // Every mapping ever made: PAPPL keeps pointers into the driver data made from one for as long
  // as the printer lives, so none is freed before the app ends (units change rarely).
  std::vector<std::shared_ptr<const PpdMapping>> kept_;
};

// The context a printer's driver data carries.
AppContext* ContextOf(pappl_printer_t* printer);

}  // namespace vqapp
