// Checks with libcups that the PPD declares every main keyword of the panes' key tables in a form
// the panes and the filter can use, of the kind of control the table gives it, and that it
// identifies the printer and its filter correctly.
#include <cups/ppd.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/ppd/key-tables.h"
#include "tests/ppd/ppd-file.h"

namespace vq::ppdtest {
namespace {

using ::testing::TestWithParam;
using ::testing::ValuesIn;

class PaneKeywordTest : public TestWithParam<PaneKeyword> {
 protected:
  void SetUp() override { ASSERT_NE(ppd_, nullptr) << "cannot open " << VQ_T4410_PPD_PATH; }
  PpdPtr ppd_ = OpenT4410Ppd();
};

TEST_P(PaneKeywordTest, IsAPickOneOrBooleanOptionWithItsDefaultAmongItsChoices) {
  const std::string keyword(GetParam().keyword);
  const ppd_option_t* option = ppdFindOption(ppd_.get(), keyword.c_str());
  ASSERT_NE(option, nullptr) << keyword << " is not declared";
  EXPECT_TRUE(option->ui == PPD_UI_PICKONE || option->ui == PPD_UI_BOOLEAN) << keyword;
  EXPECT_GE(option->num_choices, 2) << keyword;
  EXPECT_NE(ppdFindChoice(const_cast<ppd_option_t*>(option), option->defchoice), nullptr)
      << keyword << " default " << option->defchoice;
}

// A check box stands for a Boolean option, a pop-up for a PickOne option; only the Common rows,
// which the dialog's standard settings show, have no control of their own.
TEST_P(PaneKeywordTest, ControlKindFollowsTheOptionsUiType) {
  const PaneKeyword& row = GetParam();
  const ppd_option_t* option = ppdFindOption(ppd_.get(), row.keyword.c_str());
  ASSERT_NE(option, nullptr) << row.keyword << " is not declared";
  if (row.kind == 4) {
    EXPECT_EQ(option->ui, PPD_UI_BOOLEAN) << row.keyword;
  } else if (row.kind == 3) {
    EXPECT_EQ(option->ui, PPD_UI_PICKONE) << row.keyword;
  } else {
    EXPECT_EQ(row.kind, 0) << row.keyword;
    EXPECT_EQ(row.pane, Pane::kCommon) << row.keyword;
  }
}

INSTANTIATE_TEST_SUITE_P(AllPanes, PaneKeywordTest, ValuesIn(PaneKeywords()),
                         [](const auto& param_info) {
                           return std::string(param_info.param.keyword);
                         });

// The check-box rows (kind 4) of every pane.
std::vector<PaneKeyword> CheckBoxRows() {
  std::vector<PaneKeyword> rows;
  for (const PaneKeyword& row : PaneKeywords()) {
    if (row.kind == 4) rows.push_back(row);
  }
  return rows;
}

class CheckBoxTest : public PaneKeywordTest {};

// A check box shows the first choice unchecked and the second checked.
TEST_P(CheckBoxTest, HasExactlyTwoChoicesOffFirst) {
  const std::string keyword(GetParam().keyword);
  const ppd_option_t* option = ppdFindOption(ppd_.get(), keyword.c_str());
  ASSERT_NE(option, nullptr) << keyword;
  const std::vector<std::string_view> choices = ChoiceKeywords(*option);
  ASSERT_EQ(choices.size(), 2u) << keyword;
  EXPECT_EQ(choices[0], "False") << keyword;
  EXPECT_EQ(choices[1], "True") << keyword;
  EXPECT_STREQ(option->defchoice, "False") << keyword;
}

INSTANTIATE_TEST_SUITE_P(AllPanes, CheckBoxTest, ValuesIn(CheckBoxRows()),
                         [](const auto& param_info) {
                           return std::string(param_info.param.keyword);
                         });

// The choices that the filter and the Security pane rely on, by name and position.
struct ExactChoices {
  std::string_view keyword;
  std::vector<std::string_view> choices;
};

class ExactChoicesTest : public TestWithParam<ExactChoices> {};

TEST_P(ExactChoicesTest, ChoicesAreExactlyTheseInThisOrder) {
  PpdPtr ppd = OpenT4410Ppd();
  ASSERT_NE(ppd, nullptr);
  const std::string keyword(GetParam().keyword);
  const ppd_option_t* option = ppdFindOption(ppd.get(), keyword.c_str());
  ASSERT_NE(option, nullptr) << keyword;
  EXPECT_EQ(ChoiceKeywords(*option), GetParam().choices) << keyword;
}

const std::vector<std::string_view> kScreens = {"1Dot", "2Dot", "1Line", "2Line", "Stochastic"};
const std::vector<std::string_view> kOffOn = {"False", "True"};

INSTANTIATE_TEST_SUITE_P(
    FilterAndSecurityPane, ExactChoicesTest,
    ValuesIn(std::vector<ExactChoices>{
        // The Security pane sets the pop-up to items 3 and 4 for Hold and HoldPrint.
        {"PrintModeT4410", {"Normal", "Spool", "Hold", "HoldPrint"}},
        {"HoldLocT4410", {"Engine", "Controller"}},
        {"VQSecurePrintT4410", kOffOn},
        {"VQAuthenticationT4410", kOffOn},
        {"VQSectionManagementT4410", kOffOn},
        {"TextScreen", kScreens},
        {"ImageScreen", kScreens},
        {"ColorConfig", {"Device", "None"}},
        // The panes map the standard collation and paper-source settings onto these names.
        {"Collate", kOffOn},
        {"ManualFeed", kOffOn},
        {"Duplex", {"None", "DuplexNoTumble", "DuplexTumble"}},
    }),
    [](const auto& param_info) { return std::string(param_info.param.keyword); });

TEST(PpdIdentityTest, NamesTheT4410AsAColourPostScriptPrinter) {
  PpdPtr ppd = OpenT4410Ppd();
  ASSERT_NE(ppd, nullptr);
  EXPECT_STREQ(ppd->manufacturer, "ORVANE");
  EXPECT_STREQ(ppd->modelname, "ORVANE corvel PRESS T4410");
  EXPECT_EQ(ppd->color_device, 1);
  EXPECT_GE(ppd->language_level, 3);
  EXPECT_EQ(ppd->jcl_begin, nullptr);
  EXPECT_EQ(ppd->jcl_ps, nullptr);
  EXPECT_EQ(ppd->jcl_end, nullptr);
  EXPECT_EQ(ppdFindAttr(ppd.get(), "JCLToPSInterpreter", nullptr), nullptr);
}

TEST(PpdIdentityTest, SendsCupsPostScriptThroughVQFilterOnly) {
  PpdPtr ppd = OpenT4410Ppd();
  ASSERT_NE(ppd, nullptr);
  std::vector<std::string> filters;
  for (ppd_attr_t* attr = ppdFindAttr(ppd.get(), "cupsFilter2", nullptr); attr != nullptr;
       attr = ppdFindNextAttr(ppd.get(), "cupsFilter2", nullptr)) {
    filters.emplace_back(attr->value);
  }
  EXPECT_EQ(filters,
            std::vector<std::string>{
                "application/vnd.cups-postscript application/vnd.orvane-t4410 0 VQFilter"});
  EXPECT_EQ(ppdFindAttr(ppd.get(), "cupsFilter", nullptr), nullptr);
}

// Options that PostScript has a standard page-device key for use it: offset stacking jogs the
// output, output trays name their output type; the automatic tray leaves the choice to the
// printer.
TEST(PageDeviceTest, OffsetAndOutputTraysUseTheStandardKeys) {
  PpdPtr ppd = OpenT4410Ppd();
  ASSERT_NE(ppd, nullptr);
  const struct {
    const char* option;
    const char* choice;
    const char* code;
  } cases[] = {{"Offset", "False", "<</Jog 0>>setpagedevice"},
               {"Offset", "True", "<</Jog 3>>setpagedevice"},
               {"OutputBin", "Auto", ""},
               {"OutputBin", "TopTray", "<</OutputType (TopTray)>>setpagedevice"},
               {"OutputBin", "FinisherTray", "<</OutputType (FinisherTray)>>setpagedevice"}};
  for (const auto& c : cases) {
    const ppd_choice_t* choice = ppdFindChoice(ppdFindOption(ppd.get(), c.option), c.choice);
    ASSERT_NE(choice, nullptr) << c.option << " " << c.choice;
    EXPECT_STREQ(choice->code ? choice->code : "", c.code) << c.option << " " << c.choice;
  }
}

}  // namespace
}  // namespace vq::ppdtest
