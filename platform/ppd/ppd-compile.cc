// Builds a PPD's model parts from libcups's parse: mains in file order (UI options first, then
// the other main keywords), choices in their order, constraints between known choices. Only
// this file of the platform calls libcups.
#include <cups/ppd.h>

#include <strings.h>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

#include "owners/cups-owners.h"
#include "platform/ppd/ppd-compile-internal.h"
#include "platform/ppd/ppd-model-codec.h"

namespace vq::ppd {

namespace {

std::string OrEmpty(const char* text) {
  return text ? std::string(text) : std::string();
}

UIType ToUIType(ppd_ui_t ui) {
  switch (ui) {
    case PPD_UI_BOOLEAN:
      return UIType::kBoolean;
    case PPD_UI_PICKONE:
      return UIType::kPickOne;
    case PPD_UI_PICKMANY:
      return UIType::kPickMany;
  }
  return UIType::kNone;
}

// Fills model parts from an open libcups PPD, numbering as Model::FromParts will.
class PartsBuilder {
 public:
  void Build(const ppd_file_t& ppd) {
    for (int g = 0; g < ppd.num_groups; ++g) {
      const ppd_group_t& group = ppd.groups[g];
      AddGroup(group, strcasecmp(group.name, "InstallableOptions") == 0);
    }
    for (int a = 0; a < ppd.num_attrs; ++a) AddAttribute(*ppd.attrs[a]);
    for (int c = 0; c < ppd.num_consts; ++c) AddConstraint(ppd.consts[c]);
  }
  ModelParts& parts() { return parts_; }

 private:
  // Options of a group and of its subgroups, in file order.
  void AddGroup(const ppd_group_t& group, bool installable) {
    for (int o = 0; o < group.num_options; ++o) AddOption(group.options[o], installable);
    for (int s = 0; s < group.num_subgroups; ++s) AddGroup(group.subgroups[s], installable);
  }

  int FindMain(const char* keyword) const {
    auto found = mainByName_.find(keyword);
    return found == mainByName_.end() ? 0 : found->second;
  }

  // Adds a main if the keyword is new and there is room; returns its index or 0.
  int NewMain(const char* keyword) {
    if (parts_.mains.size() >= static_cast<size_t>(kMaxIndex) || FindMain(keyword) != 0) return 0;
    parts_.mains.push_back(Main{});
    parts_.mains.back().keyword = keyword;
    const int index = static_cast<int>(parts_.mains.size());
    mainByName_.emplace(keyword, index);
    return index;
  }

  void AddOption(const ppd_option_t& option, bool installable) {
    const int index = NewMain(option.keyword);
    if (index == 0) return;
    Main& main = parts_.mains[index - 1];
    main.text = option.text;
    main.uiType = ToUIType(option.ui);
    main.installable = installable;
    main.orderDependency = option.order;
    for (int c = 0; c < option.num_choices; ++c) {
      // Choices past the index range get no option index and are left out.
      if (optionCount_ >= kMaxIndex) break;
      const ppd_choice_t& choice = option.choices[c];
      main.choices.push_back(
          Choice{choice.choice, choice.text, OrEmpty(choice.code), ++optionCount_});
      if (strcmp(choice.choice, option.defchoice) == 0 && main.defaultChoice < 0)
        main.defaultChoice = static_cast<int>(main.choices.size()) - 1;
    }
  }

  // Every other main keyword ("Manufacturer", "ModelName", ...) becomes a main without
  // choices; a keyword given several times keeps the value of its first entry.
  void AddAttribute(const ppd_attr_t& attr) {
    const int index = NewMain(attr.name);
    if (index == 0) return;
    Main& main = parts_.mains[index - 1];
    main.text = attr.text;
    main.value = OrEmpty(attr.value);
  }

  // Option index of a constraint side: 0 without a choice, -1 when the choice is unknown.
  int SideOption(int mainIndex, const char* choice) const {
    if (choice[0] == '\0') return 0;
    for (const Choice& c : parts_.mains[mainIndex - 1].choices)
      if (c.keyword == choice) return c.optionIndex;
    return -1;
  }

  // Constraints naming an option or choice the PPD lacks cannot be indexed and are dropped.
  void AddConstraint(const ppd_const_t& constraint) {
    const int main1 = FindMain(constraint.option1);
    const int main2 = FindMain(constraint.option2);
    if (main1 == 0 || main2 == 0) return;
    const int option1 = SideOption(main1, constraint.choice1);
    const int option2 = SideOption(main2, constraint.choice2);
    if (option1 < 0 || option2 < 0) return;
    parts_.constraints.push_back(
        Constraint{static_cast<uint16_t>(main1), static_cast<uint16_t>(option1),
                   static_cast<uint16_t>(main2), static_cast<uint16_t>(option2)});
  }

  ModelParts parts_;
  std::unordered_map<std::string, int> mainByName_;
  int optionCount_ = 0;
};

}  // namespace

}  // namespace vq::ppd

extern "C" __attribute__((visibility("default"))) int VQCompilePPDFile(const char* path,
                                                                       char** bytes, size_t* size) {
  if (!path || !bytes || !size) return -1;
  // Nothing thrown leaves the module: running out of memory is a failed compile.
  try {
    const vq::cups::UniquePpdFile ppd(ppdOpenFile(path));
    if (!ppd) return -1;
    vq::ppd::PartsBuilder builder;
    builder.Build(*ppd);
    const std::string encoded = vq::ppd::EncodeModelParts(builder.parts());
    *bytes = static_cast<char*>(std::malloc(encoded.size() + 1));
    if (!*bytes) return -1;
    std::memcpy(*bytes, encoded.data(), encoded.size());
    *size = encoded.size();
    return 0;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}
