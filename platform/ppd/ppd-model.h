// The parsed form of one PPD file: every main keyword and every choice numbered once, with
// display texts in UTF-8 and the UI constraints as index pairs. Immutable once built.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vq::ppd {

// Main and option indexes travel as signed 16-bit numbers, so each kind has 32767 at most.
inline constexpr int kMaxIndex = 32767;

struct Choice {
  std::string keyword;  // the choice keyword, as in the PPD
  std::string text;     // display text, UTF-8 (libcups converts from *LanguageEncoding)
  std::string code;     // invocation code
  int optionIndex = 0;  // unique across the PPD, from 1 (set by Model::FromParts)
};

enum class UIType : int16_t { kBoolean = 0, kPickOne = 1, kPickMany = 2, kNone = -1 };

struct Main {
  std::string keyword;  // no asterisk
  std::string text;     // display text of the option, UTF-8
  std::string value;    // attributes: the value of the keyword's first entry
  UIType uiType = UIType::kNone;
  bool installable = false;  // an option of the InstallableOptions group
  float orderDependency = 0;
  int defaultChoice = -1;  // choice number of the default, -1 when it names no choice
  std::vector<Choice> choices;
};

struct Constraint {
  uint16_t main1, option1, main2, option2;  // option 0: written without a choice
};

// What a model is made of: the mains in index order and the constraints in file order. The
// choices' option indexes are given by the model, in order across the mains.
struct ModelParts {
  std::vector<Main> mains;
  std::vector<Constraint> constraints;
};

// Where an option index lives.
struct OptionPlace {
  int main = 0;
  int choice = 0;
};

class Model {
 public:
  // The model made of parts; nullptr when they do not form one (a keyword twice, an option
  // index out of turn, a default or a constraint naming a choice that is not there, more than
  // kMaxIndex mains or options). Every part is checked: they may come from a cache file.
  static std::shared_ptr<const Model> FromParts(ModelParts parts);

  // Main i (from 1); nullptr outside 1..MainCount().
  const Main* GetMain(int mainIndex) const;
  int MainCount() const { return static_cast<int>(mains_.size()); }
  // Main index of a keyword, 0 when absent.
  int FindMain(std::string_view keyword) const;
  // Place of an option index; nullptr when unknown.
  const OptionPlace* FindOption(int optionIndex) const;
  // The choice of the main with that option index; nullptr when it is not one of its choices.
  const Choice* GetChoiceOf(int mainIndex, int optionIndex) const;
  int OptionCount() const { return static_cast<int>(places_.size()); }
  const std::vector<Constraint>& Constraints() const { return constraints_; }
  // The constraints with an installable option on at least one side, in file order.
  const std::vector<Constraint>& InstallableConstraints() const { return installable_constraints_; }

 private:
  std::vector<Main> mains_;                            // mains_[i - 1] is main i
  std::unordered_map<std::string, int> main_by_name_;  // keyword -> main index
  std::vector<OptionPlace> places_;                    // places_[o - 1] is option index o
  std::vector<Constraint> constraints_;
  std::vector<Constraint> installable_constraints_;
};

}  // namespace vq::ppd
