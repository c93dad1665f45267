// Each printer's installed units, kept as KEYWORD=CHOICE lines in a file of its own.
#include "printer-app/app-context.h"

#include <fstream>

namespace vqapp {

namespace {

std::string UnitsPath(const std::string& dir, pappl_printer_t* printer) {
  return dir + "/printer-" + std::to_string(papplPrinterGetID(printer)) + ".units";
}

}  // namespace

InstalledUnits AppContext::UnitsOf(pappl_printer_t* printer) const {
  InstalledUnits units = DefaultUnits(model);
  if (units_dir.empty() || printer == nullptr) return units;
  std::ifstream in(UnitsPath(units_dir, printer));
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string keyword = line.substr(0, eq);
    const std::string choice = line.substr(eq + 1);
    const PpdOption* option = model.Find(keyword);
    if (option && option->group == kInstallableGroup && option->FindChoice(choice)) {
      units[keyword] = choice;
    }
  }
  return units;
}

bool AppContext::SaveUnits(pappl_printer_t* printer, const InstalledUnits& units) const {
  if (units_dir.empty()) return false;
  std::ofstream out(UnitsPath(units_dir, printer), std::ios::trunc);
  for (const auto& [keyword, choice] : units) out << keyword << '=' << choice << '\n';
  return static_cast<bool>(out.flush());
}

AppContext* ContextOf(pappl_printer_t* printer) {
  pappl_pr_driver_data_t data;
  papplPrinterGetDriverData(printer, &data);
  return static_cast<AppContext*>(data.extension);
}

}  // namespace vqapp
