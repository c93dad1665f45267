// Checks the PPD's UI constraints: declared both ways, consistent with the defaults, naming real
// choices, covering the cases the panes handle, and greying out what missing units cannot do.
#include <cups/ppd.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/ppd/key-tables.h"
#include "tests/ppd/ppd-file.h"

namespace vq::ppdtest {
namespace {

using ::testing::TestWithParam;
using ::testing::ValuesIn;

// Every test of this fixture parses its own copy of the PPD, so choices marked in one test never
// reach another. The file is opened while the fixture is constructed; SetUp then turns a failed
// open into a fatal failure, which keeps the test bodies from using a null handle. The
// parameterised suites further down don't use this fixture and open the PPD themselves.
class ConstraintsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(ppd_, nullptr) << "cannot open " << VQ_T4410_PPD_PATH; }
  // Copies libcups's array of constraint records. Keywords and choices are character arrays inside
  // each record, and a constraint that names an option without a choice has an empty string there.
  std::vector<ppd_const_t> Constraints() const {
    return {ppd_->consts, ppd_->consts + ppd_->num_consts};
  }
  PpdPtr ppd_ = OpenT4410Ppd();
};

std::string Describe(const ppd_const_t& c) {
  return std::string(c.option1) + " " + c.choice1 + " / " + c.option2 + " " + c.choice2;
}

// The emptiness check comes first because the loop would pass without testing anything if libcups
// had read no constraints.
TEST_F(ConstraintsTest, EveryConstraintIsAlsoDeclaredTheOtherWayRound) {
  const std::vector<ppd_const_t> all = Constraints();
  ASSERT_FALSE(all.empty());
  for (const ppd_const_t& c : all) {
    bool mirrored = false;
    for (const ppd_const_t& m : all) {
      // The halves are swapped: "A x / B y" needs a "B y / A x". The string_view makes == compare
      // text instead of addresses, and an empty choice is matched only by another empty one.
      mirrored |=
          std::string_view(m.option1) == c.option2 && std::string_view(m.choice1) == c.choice2 &&
          std::string_view(m.option2) == c.option1 && std::string_view(m.choice2) == c.choice1;
    }
    EXPECT_TRUE(mirrored) << Describe(c);
  }
}

TEST_F(ConstraintsTest, EveryConstraintNamesDeclaredOptionsAndChoices) {
  for (const ppd_const_t& c : Constraints()) {
    for (auto [name, choice] : {std::pair{c.option1, c.choice1}, std::pair{c.option2, c.choice2}}) {
      ppd_option_t* option = ppdFindOption(ppd_.get(), name);
      ASSERT_NE(option, nullptr) << Describe(c);
      // An empty choice stands for any setting other than None, Off or False, so there is no
      // single choice to look up.
      if (choice[0] != '\0') {
        EXPECT_NE(ppdFindChoice(option, choice), nullptr) << Describe(c);
      }
    }
  }
}

TEST_F(ConstraintsTest, DefaultChoicesDoNotConflict) {
  // Conflicts are worked out from the marked choices, so the defaults have to be marked first;
  // with nothing marked the count would be zero whatever the PPD says.
  ppdMarkDefaults(ppd_.get());
  EXPECT_EQ(ppdConflicts(ppd_.get()), 0);
}

// The kinds of constraint entry the panes must handle; the PPD carries at least one of each.
struct Coverage {
  // Also becomes the name of the generated test, so it must be unique and made of letters and
  // digits only.
  std::string_view name;
  std::function<bool(const ppd_const_t&)> matches;
};

// A keyword in none of the tables gives an empty optional, which is distinct from kCommon, the
// answer for a standard setting.
std::optional<Pane> PaneOf(std::string_view keyword) {
  const PaneKeyword* row = FindPaneKeyword(keyword);
  return row == nullptr ? std::nullopt : std::optional<Pane>(row->pane);
}

// Order matters: a is the pane of the first option and b that of the second, so Setup against
// Finishing and Finishing against Setup are separate cases.
bool Between(const ppd_const_t& c, Pane a, Pane b) {
  return PaneOf(c.option1) == a && PaneOf(c.option2) == b;
}

// True when the second half names a definite state of a check box (kind 4); a second half without
// a choice doesn't count.
bool CheckBoxTarget(const ppd_const_t& c) {
  const PaneKeyword* row = FindPaneKeyword(c.option2);
  return row != nullptr && row->kind == 4 && c.choice2[0] != '\0';
}

// Built on the first call, so the table is ready whenever Google Test asks for its size, its names
// or a row.
const std::vector<Coverage>& CoverageCases() {
  static const std::vector<Coverage> cases = {
      {"WithinSetup", [](const auto& c) { return Between(c, Pane::kSetup, Pane::kSetup); }},
      {"WithinFinishing",
       [](const auto& c) { return Between(c, Pane::kFinishing, Pane::kFinishing); }},
      {"WithinImageLayout",
       [](const auto& c) { return Between(c, Pane::kImageLayout, Pane::kImageLayout); }},
      {"WithinSecurity",
       [](const auto& c) { return Between(c, Pane::kSecurity, Pane::kSecurity); }},
      {"SetupAgainstFinishing",
       [](const auto& c) { return Between(c, Pane::kSetup, Pane::kFinishing); }},
      {"FinishingAgainstSetup",
       [](const auto& c) { return Between(c, Pane::kFinishing, Pane::kSetup); }},
      {"ImageLayoutAgainstSetup",
       [](const auto& c) { return Between(c, Pane::kImageLayout, Pane::kSetup); }},
      {"SetupAgainstImageLayout",
       [](const auto& c) { return Between(c, Pane::kSetup, Pane::kImageLayout); }},
      {"PageSizeAgainstFinishing",
       [](const auto& c) {
         return std::string_view(c.option1) == "PageSize" && c.choice1[0] != '\0' &&
                PaneOf(c.option2) == Pane::kFinishing;
       }},
      {"DuplexAgainstAPane",
       [](const auto& c) {
         // The comparison holds for the four real panes only: kCommon equals the bound, and the
         // empty optional of an unlisted keyword orders below every value. The other cases written
         // this way rely on the same ordering.
         return std::string_view(c.option1) == "Duplex" && PaneOf(c.option2) > Pane::kCommon;
       }},
      {"CollateAgainstAPane",
       [](const auto& c) {
         return std::string_view(c.option1) == "Collate" && PaneOf(c.option2) > Pane::kCommon;
       }},
      {"InputSlotAgainstAPane",
       [](const auto& c) {
         return std::string_view(c.option1) == "InputSlot" && PaneOf(c.option2) > Pane::kCommon;
       }},
      {"ManualFeedAgainstAPane",
       [](const auto& c) {
         return std::string_view(c.option1) == "ManualFeed" && PaneOf(c.option2) > Pane::kCommon;
       }},
      {"EmptyFirstChoiceBetweenPanes",
       [](const auto& c) {
         return c.choice1[0] == '\0' && PaneOf(c.option1) > Pane::kCommon &&
                PaneOf(c.option2) > Pane::kCommon;
       }},
      {"EmptySecondChoiceBetweenPanes",
       [](const auto& c) {
         return c.choice2[0] == '\0' && PaneOf(c.option1) > Pane::kCommon &&
                PaneOf(c.option2) > Pane::kCommon;
       }},
      {"EmptyChoiceOnBothSides",
       [](const auto& c) { return c.choice1[0] == '\0' && c.choice2[0] == '\0'; }},
      {"CheckBoxTargetWithinPane",
       [](const auto& c) { return CheckBoxTarget(c) && PaneOf(c.option1) == PaneOf(c.option2); }},
      {"CheckBoxTargetFromOtherPane",
       [](const auto& c) {
         // The first comparison is needed because a standard setting or an unlisted keyword would
         // also differ from the check box's pane.
         return CheckBoxTarget(c) && PaneOf(c.option1) > Pane::kCommon &&
                PaneOf(c.option1) != PaneOf(c.option2);
       }},
      {"TwoChoicesOfOnePopUpFromOneSource",
       [](const auto& c) {
         return std::string_view(c.option1) == "VQSecurePrintT4410" &&
                std::string_view(c.option2) == "PrintModeT4410";
       }},
  };
  return cases;
}

// The parameter is an index into CoverageCases().
class CoverageTest : public TestWithParam<size_t> {};

TEST_P(CoverageTest, AtLeastOneConstraintOfThisKind) {
  PpdPtr ppd = OpenT4410Ppd();
  ASSERT_NE(ppd, nullptr);
  const Coverage& kind = CoverageCases()[GetParam()];
  int found = 0;
  for (int i = 0; i < ppd->num_consts; ++i) found += kind.matches(ppd->consts[i]) ? 1 : 0;
  EXPECT_GT(found, 0) << kind.name;
}

// The range excludes its end, so it covers exactly the table's indexes, and a row added there
// becomes a test without a change here.
INSTANTIATE_TEST_SUITE_P(PaneCases, CoverageTest,
                         ::testing::Range<size_t>(0, CoverageCases().size()),
                         [](const auto& param_info) {
                           return std::string(CoverageCases()[param_info.param].name);
                         });

TEST_F(ConstraintsTest, EveryInstallableOptionRulesOutSomeChoice) {
  const ppd_group_t* group = nullptr;
  for (int i = 0; i < ppd_->num_groups; ++i) {
    if (std::string_view(ppd_->groups[i].name) == "InstallableOptions") group = &ppd_->groups[i];
  }
  ASSERT_NE(group, nullptr);
  ASSERT_GE(group->num_options, 5);
  for (int i = 0; i < group->num_options; ++i) {
    const std::string_view name = group->options[i].keyword;
    bool used = false;
    // Looking only at the first half is enough, since each constraint must also be declared the
    // other way round. The choice must be named, so that a definite state of the unit rules
    // something out.
    for (const ppd_const_t& c : Constraints()) used |= name == c.option1 && c.choice1[0] != '\0';
    EXPECT_TRUE(used) << name;
  }
}

// What the printer can do with the units installed by default, as libcups works it out.
struct InstallableCase {
  std::string_view option;
  std::string_view choice;
  bool unavailable;
};

class InstallableTest : public TestWithParam<InstallableCase> {};

TEST_P(InstallableTest, DefaultUnitsDecideWhichChoicesAreUnavailable) {
  PpdPtr ppd = OpenT4410Ppd();
  ASSERT_NE(ppd, nullptr);
  // The installed units are read from the marked choices, so this has to come before the query.
  ppdMarkDefaults(ppd.get());
  const std::string option(GetParam().option);
  const std::string choice(GetParam().choice);
  // The call returns an int, turned into a bool here: for Fold HalfFold a nonzero result becomes
  // true and matches the row's true.
  EXPECT_EQ(ppdInstallableConflict(ppd.get(), option.c_str(), choice.c_str()) != 0,
            GetParam().unavailable)
      << option << " " << choice;
}

// These answers follow from the PPD's defaults for the installable options; changing such a
// default means revisiting the rows that depend on it.
INSTANTIATE_TEST_SUITE_P(DefaultUnits, InstallableTest,
                         ValuesIn(std::vector<InstallableCase>{
                             {"Staple", "2Left", false},          // staple finisher installed
                             {"Staple", "Saddle", true},          // needs the booklet finisher
                             {"OutputBin", "BookletTray", true},  // likewise
                             {"Punch", "2HoleLeft", false},       // punch unit installed
                             {"Fold", "HalfFold", true},          // no folding unit
                             {"Fold", "None", false},
                             {"PerfectBindMode", "Standard", true},  // no perfect binder
                             {"PIFrontCover", "PITray1", true},      // no post inserter
                             {"InputSlot", "Tray4", false},          // trays 3 and 4 installed
                             {"InputSlot", "LCT", true},             // no large capacity tray
                             {"OutputBin", "LargeStacker", false},
                             {"PrintModeT4410", "Hold", false},  // hard disk installed
                         }),
                         [](const auto& param_info) {
                           // Option and choice together keep the names unique where an option has
                           // several rows, as in Staple_2Left and Staple_Saddle.
                           return std::string(param_info.param.option) + "_" +
                                  std::string(param_info.param.choice);
                         });

}  // namespace
}  // namespace vq::ppdtest
