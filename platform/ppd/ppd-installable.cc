// Derives the fixed-constraint flags from the UI constraints that involve installable
// options, following the same reading of a constraint as libcups's conflict checks.
#include "platform/ppd/ppd-installable-internal.h"

#include <strings.h>

namespace vq::ppd {

namespace {

// A choice that stands for "not chosen" when a constraint names its option without a choice.
bool IsOffChoice(const std::string& keyword) {
  return strcasecmp(keyword.c_str(), "None") == 0 || strcasecmp(keyword.c_str(), "Off") == 0 ||
         strcasecmp(keyword.c_str(), "False") == 0;
}

// Option index of the choice an installable main stands at, or 0 when it names none.
int InstalledChoice(const Model& model, int mainIndex, const InstalledOptions& installed) {
  const Main* main = model.GetMain(mainIndex);
  auto entry = installed.find(main->keyword);
  if (entry != installed.end()) {
    for (const Choice& choice : main->choices)
      if (choice.keyword == entry->second) return choice.optionIndex;
  }
  if (main->defaultChoice < 0) return 0;
  return main->choices[main->defaultChoice].optionIndex;
}

// True when an installable side of a constraint holds for the installed choice.
bool SideActive(const Model& model, int mainIndex, int optionIndex,
                const InstalledOptions& installed) {
  int current = InstalledChoice(model, mainIndex, installed);
  if (current == 0) return false;
  if (optionIndex != 0) return current == optionIndex;
  return !IsOffChoice(model.GetChoiceOf(mainIndex, current)->keyword);
}

// Flags the choices an active constraint side excludes on the other side, noting the first
// cause of each.
void MarkSide(const Model& model, int mainIndex, int optionIndex, const FixedCause& cause,
              std::vector<uint8_t>& flags, std::vector<FixedCause>* causes) {
  auto mark = [&](int index) {
    if (causes != nullptr && flags[index] == 0) (*causes)[index] = cause;
    flags[index] = 1;
  };
  if (optionIndex != 0) {
    mark(optionIndex);
    return;
  }
  // Without a choice the constraint concerns every choice of the option except its "off" ones.
  for (const Choice& choice : model.GetMain(mainIndex)->choices)
    if (!IsOffChoice(choice.keyword)) mark(choice.optionIndex);
}

}  // namespace

std::vector<uint8_t> ComputeFixedConstraints(const Model& model, const InstalledOptions& installed,
                                             std::vector<FixedCause>* causes) {
  const auto size = static_cast<size_t>(model.OptionCount()) + 1;
  std::vector<uint8_t> flags(size, 0);
  if (causes != nullptr) causes->assign(size, FixedCause{});
  for (const Constraint& c : model.InstallableConstraints()) {
    if (model.GetMain(c.main1)->installable && SideActive(model, c.main1, c.option1, installed)) {
      const FixedCause cause{c.main1, InstalledChoice(model, c.main1, installed)};
      MarkSide(model, c.main2, c.option2, cause, flags, causes);
    }
    if (model.GetMain(c.main2)->installable && SideActive(model, c.main2, c.option2, installed)) {
      const FixedCause cause{c.main2, InstalledChoice(model, c.main2, installed)};
      MarkSide(model, c.main1, c.option1, cause, flags, causes);
    }
  }
  return flags;
}

}  // namespace vq::ppd
