// Builds the numbered model of a PPD from libcups's parse: mains in file order (UI options
// first, then the other main keywords), option indexes across all choices, constraint pairs.
#include "platform/ppd/ppd-model.h"

#include <cups/ppd.h>

#include <strings.h>
#include <cstring>

#include "owners/cups-owners.h"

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

}  // namespace

// Fills a Model from an open libcups PPD.
class ModelBuilder {
 public:
  explicit ModelBuilder(Model& model) : model_(model) {}

  void Build(const ppd_file_t& ppd) {
    for (int g = 0; g < ppd.num_groups; ++g) {
      const ppd_group_t& group = ppd.groups[g];
      AddGroup(group, strcasecmp(group.name, "InstallableOptions") == 0);
    }
    for (int a = 0; a < ppd.num_attrs; ++a) AddAttribute(*ppd.attrs[a]);
    for (int c = 0; c < ppd.num_consts; ++c) AddConstraint(ppd.consts[c]);
  }

 private:
  // Options of a group and of its subgroups, in file order.
  void AddGroup(const ppd_group_t& group, bool installable) {
    for (int o = 0; o < group.num_options; ++o) AddOption(group.options[o], installable);
    for (int s = 0; s < group.num_subgroups; ++s) AddGroup(group.subgroups[s], installable);
  }

  // Adds a main if the keyword is new and there is room; returns its index or 0.
  int NewMain(const char* keyword) {
    if (model_.MainCount() >= kMaxIndex || model_.FindMain(keyword) != 0) return 0;
    model_.mains_.push_back(Main{});
    model_.mains_.back().keyword = keyword;
    int index = model_.MainCount();
    model_.main_by_name_.emplace(keyword, index);
    return index;
  }

  void AddOption(const ppd_option_t& option, bool installable) {
    int index = NewMain(option.keyword);
    if (index == 0) return;
    Main& main = model_.mains_[index - 1];
    main.text = option.text;
    main.uiType = ToUIType(option.ui);
    main.installable = installable;
    main.orderDependency = option.order;
    for (int c = 0; c < option.num_choices; ++c) {
      // Choices past the index range get no option index and are left out.
      if (model_.OptionCount() >= kMaxIndex) break;
      const ppd_choice_t& choice = option.choices[c];
      model_.places_.push_back(OptionPlace{index, static_cast<int>(main.choices.size())});
      main.choices.push_back(
          Choice{choice.choice, choice.text, OrEmpty(choice.code), model_.OptionCount()});
      if (strcmp(choice.choice, option.defchoice) == 0 && main.defaultChoice < 0)
        main.defaultChoice = static_cast<int>(main.choices.size()) - 1;
    }
  }

  // Every other main keyword ("Manufacturer", "ModelName", ...) becomes a main without
  // choices; a keyword given several times keeps the value of its first entry.
  void AddAttribute(const ppd_attr_t& attr) {
    int index = NewMain(attr.name);
    if (index == 0) return;
    Main& main = model_.mains_[index - 1];
    main.text = attr.text;
    main.value = OrEmpty(attr.value);
  }

  // Option index of a constraint side: 0 without a choice, -1 when the choice is unknown.
  int SideOption(int mainIndex, const char* choice) const {
    if (choice[0] == '\0') return 0;
    for (const Choice& c : model_.GetMain(mainIndex)->choices)
      if (c.keyword == choice) return c.optionIndex;
    return -1;
  }

  // Constraints naming an option or choice the PPD lacks cannot be indexed and are dropped.
  void AddConstraint(const ppd_const_t& constraint) {
    int main1 = model_.FindMain(constraint.option1);
    int main2 = model_.FindMain(constraint.option2);
    if (main1 == 0 || main2 == 0) return;
    int option1 = SideOption(main1, constraint.choice1);
    int option2 = SideOption(main2, constraint.choice2);
    if (option1 < 0 || option2 < 0) return;
    Constraint indexed{static_cast<uint16_t>(main1), static_cast<uint16_t>(option1),
                       static_cast<uint16_t>(main2), static_cast<uint16_t>(option2)};
    model_.constraints_.push_back(indexed);
    if (model_.GetMain(main1)->installable || model_.GetMain(main2)->installable)
      model_.installable_constraints_.push_back(indexed);
  }

  Model& model_;
};

std::shared_ptr<const Model> Model::Parse(const std::string& path) {
  const vq::cups::UniquePpdFile ppd(ppdOpenFile(path.c_str()));
  if (!ppd) return nullptr;
  auto model = std::make_shared<Model>();
  ModelBuilder(*model).Build(*ppd);
  return model;
}

const Main* Model::GetMain(int mainIndex) const {
  if (mainIndex < 1 || mainIndex > MainCount()) return nullptr;
  return &mains_[mainIndex - 1];
}

int Model::FindMain(std::string_view keyword) const {
  auto found = main_by_name_.find(std::string(keyword));
  return found == main_by_name_.end() ? 0 : found->second;
}

const OptionPlace* Model::FindOption(int optionIndex) const {
  if (optionIndex < 1 || optionIndex > OptionCount()) return nullptr;
  return &places_[optionIndex - 1];
}

const Choice* Model::GetChoiceOf(int mainIndex, int optionIndex) const {
  const OptionPlace* place = FindOption(optionIndex);
  if (!place || place->main != mainIndex) return nullptr;
  return &mains_[mainIndex - 1].choices[place->choice];
}

}  // namespace vq::ppd
