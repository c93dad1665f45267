// Showing and setting a printer's installed units from the command line.
#include "printer-app/units-command.h"

#include <cstdio>
#include <string>

#include "printer-app/app-context.h"

namespace vqapp {

int RunUnitsCommand(const char* base_name, int num_options, cups_option_t* options, int, char**,
                    void* data) {
  auto& context = *static_cast<AppContext*>(data);
  const char* printer = cupsGetOption("printer-name", num_options, options);
  if (printer == nullptr || context.units_dir.empty()) {
    std::fprintf(stderr, "%s: units needs -d PRINTER and a home folder.\n", base_name);
    return 1;
  }
  // The units as kept, then the changes asked for.
  InstalledUnits units = context.UnitsOf(std::string(printer));
  bool changed = false;
  for (int i = 0; i < num_options; ++i) {
    const PpdOption* option = context.model.Find(options[i].name);
    if (option == nullptr || option->group != kInstallableGroup) continue;
    if (option->FindChoice(options[i].value) == nullptr) {
      std::fprintf(stderr, "%s: %s has no choice %s.\n", base_name, options[i].name,
                   options[i].value);
      return 1;
    }
    units[options[i].name] = options[i].value;
    changed = true;
  }
  if (changed && !context.SaveUnits(printer, units)) {
    std::fprintf(stderr, "%s: unable to keep the units of %s.\n", base_name, printer);
    return 1;
  }
  for (const auto& [keyword, choice] : units)
    std::printf("%s=%s\n", keyword.c_str(), choice.c_str());
  return 0;
}

}  // namespace vqapp
