// The choices the installed units rule out, from the PPD's constraints.
#include "printer-app/unit-choices.h"

#include <cups/ppd.h>

#include "owners/cups-owners.h"

namespace vqapp {

ExcludedChoices ChoicesUnitsRuleOut(const PpdModel& model, const InstalledUnits& units) {
  ExcludedChoices excluded;
  const vq::cups::UniquePpdFile ppd(ppdOpenFile(model.path().c_str()));
  if (!ppd) return excluded;
  ppdMarkDefaults(ppd.get());
  for (const auto& [keyword, choice] : units)
    ppdMarkOption(ppd.get(), keyword.c_str(), choice.c_str());
  for (const PpdOption& option : model.options()) {
    if (option.group == kInstallableGroup) continue;
    for (const PpdChoice& choice : option.choices) {
      cups_option_t* conflicts = nullptr;
      const int count =
          cupsGetConflicts(ppd.get(), option.keyword.c_str(), choice.choice.c_str(), &conflicts);
      for (int i = 0; i < count; ++i) {
        const PpdOption* other = model.Find(conflicts[i].name);
        if (other != nullptr && other->group == kInstallableGroup) {
          excluded.insert({option.keyword, choice.choice});
          break;
        }
      }
      cupsFreeOptions(count, conflicts);
    }
  }
  return excluded;
}

}  // namespace vqapp
