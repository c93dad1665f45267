// Showing and setting a printer's installed units from the command line.
#include "printer-app/units-command.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "printer-app/app-context.h"

namespace vqapp {

// Passes the command line's options to ChangeUnits as name and value pairs and prints the units it
// returns, one KEYWORD=CHOICE a line, or its reason for refusing with exit status 1.
int RunUnitsCommand(const char* base_name, int num_options, cups_option_t* options, int, char**,
                    void* data) {
  auto& context = *static_cast<AppContext*>(data);
  const char* printer = cupsGetOption("printer-name", num_options, options);
  if (printer == nullptr || context.units_dir.empty()) {
    std::fprintf(stderr, "%s: units needs -d PRINTER and a home folder.\n", base_name);
    return 1;
  }
  std::vector<std::pair<std::string, std::string>> changes;
  // printer-name is among these pairs, so the list is not empty even when the command only shows
  // the units.
  for (int i = 0; i < num_options; ++i) changes.emplace_back(options[i].name, options[i].value);
  std::string error;
  const std::optional<InstalledUnits> units = context.ChangeUnits(printer, changes, error);
  if (!units) {
    std::fprintf(stderr, "%s: %s.\n", base_name, error.c_str());
    return 1;
  }
  for (const auto& [keyword, choice] : *units)
    std::printf("%s=%s\n", keyword.c_str(), choice.c_str());
  return 0;
}

}  // namespace vqapp
