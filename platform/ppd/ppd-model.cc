// The numbered model of a PPD made from its parts: option indexes across all choices, a main's
// place by keyword, the constraints that involve installable options. The parts are checked
// in full, since they may have been read back from a cache file.
#include "platform/ppd/ppd-model.h"

namespace vq::ppd {

namespace {

bool ValidUIType(UIType type) {
  return type == UIType::kBoolean || type == UIType::kPickOne || type == UIType::kPickMany ||
         type == UIType::kNone;
}

// A constraint side is a main and either 0 (no choice) or the option index of one of its
// choices.
bool ValidSide(const Model& model, int mainIndex, int optionIndex) {
  if (model.GetMain(mainIndex) == nullptr) return false;
  return optionIndex == 0 || model.GetChoiceOf(mainIndex, optionIndex) != nullptr;
}

}  // namespace

std::shared_ptr<const Model> Model::FromParts(ModelParts parts) {
  if (parts.mains.size() > static_cast<size_t>(kMaxIndex)) return nullptr;
  auto model = std::make_shared<Model>();
  model->mains_ = std::move(parts.mains);
  model->main_by_name_.reserve(model->mains_.size());
  for (size_t m = 0; m < model->mains_.size(); ++m) {
    Main& main = model->mains_[m];
    const int mainIndex = static_cast<int>(m) + 1;
    if (!model->main_by_name_.emplace(main.keyword, mainIndex).second) return nullptr;
    if (!ValidUIType(main.uiType)) return nullptr;
    if (main.defaultChoice < -1 ||
        (main.defaultChoice >= 0 && static_cast<size_t>(main.defaultChoice) >= main.choices.size()))
      return nullptr;
    if (main.choices.size() > static_cast<size_t>(kMaxIndex) - model->places_.size())
      return nullptr;
    for (size_t c = 0; c < main.choices.size(); ++c) {
      model->places_.push_back(OptionPlace{mainIndex, static_cast<int>(c)});
      main.choices[c].optionIndex = model->OptionCount();
    }
  }
  model->constraints_ = std::move(parts.constraints);
  for (const Constraint& c : model->constraints_) {
    if (!ValidSide(*model, c.main1, c.option1) || !ValidSide(*model, c.main2, c.option2))
      return nullptr;
    if (model->GetMain(c.main1)->installable || model->GetMain(c.main2)->installable)
      model->installable_constraints_.push_back(c);
  }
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
