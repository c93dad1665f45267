// The choices the installed units rule out, from the PPD's constraints.
#include "printer-app/unit-choices.h"

#include <cups/ppd.h>

#include "owners/cups-options.h"

namespace vqapp {

// Tries each choice outside the installable group against a PPD marked with its defaults and the
// installed units, and collects those that conflict with an option of that group.
ExcludedChoices ChoicesUnitsRuleOut(const PpdModel& model, ppd_file_t* ppd,
                                    const InstalledUnits& units) {
  ExcludedChoices excluded;
  // The defaults go first, since marking them later would undo the units.
  ppdMarkDefaults(ppd);
  for (const auto& [keyword, choice] : units) ppdMarkOption(ppd, keyword.c_str(), choice.c_str());
  for (const PpdOption& option : model.options()) {
    if (option.group == kInstallableGroup) continue;
    for (const PpdChoice& choice : option.choices) {
      const auto conflicts = vq::cups::UniqueOptions::Filled([&](cups_option_t** out) {
        return cupsGetConflicts(ppd, option.keyword.c_str(), choice.choice.c_str(), out);
      });
      for (int i = 0; i < conflicts.count(); ++i) {
        const PpdOption* other = model.Find(conflicts[i].name);
        // A conflict with an option outside that group, such as one at its default, rules nothing
        // out.
        if (other != nullptr && other->group == kInstallableGroup) {
          excluded.insert({option.keyword, choice.choice});
          break;
        }
      }
    }
  }
  return excluded;
}

}  // namespace vqapp
