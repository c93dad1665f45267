// The current paper as the real plug-ins find it: from a page-to-paper mapping in the print
// settings or from page setup's paper names, matched by display name before keyword, and the
// choices the paper excludes.
#include <gtest/gtest.h>

#include <optional>

#include "platform/printing/session-setup.h"
#include "tests/pane-framework/bundle-harness.h"

namespace {

using namespace vq::pane_e2e;
using Items = std::vector<bool>;

struct PaperCase {
  const char* name;
  std::optional<SInt32> mappingType;  // page-to-paper mapping, with mediaName
  const char* mediaName;
  const char* ppdPaperName;  // page setup's names (null: not set)
  const char* paperName;
  const char* expected;  // PageSize keyword recorded in the Common PageSize row
};

class PaperTest : public testing::TestWithParam<PaperCase> {};

CFStringRef Optional(const char* text) {
  return text == nullptr ? nullptr : CFStringMakeConstantString(text);
}

TEST_P(PaperTest, RecordsThePaperTheTicketsName) {
  const PaperCase& c = GetParam();
  Dialog dialog(DataPath("mini-t4410.ppd"));
  if (c.ppdPaperName != nullptr || c.paperName != nullptr) {
    VQSessionSetPaperName(dialog.session(), Optional(c.ppdPaperName), Optional(c.paperName));
  }
  if (c.mappingType) {
    VQSessionSetPageToPaperMapping(dialog.session(), *c.mappingType, Optional(c.mediaName));
  }
  Pane& finishing = dialog.Add("FinishingPDE");
  ASSERT_EQ(finishing.initStatus, noErr);
  const _PDECTRLTBL& paper = finishing.context->otherCtrlTable[0];
  const _PDECTRLTBL* sizes = finishing.OtherRow("PageSize");
  ASSERT_EQ(sizes, &paper);
  EXPECT_EQ(paper.curOptionIndex, Pane::OptionOf(sizes, c.expected));
  EXPECT_EQ(finishing.Open(), noErr);
  EXPECT_EQ(paper.curOptionIndex, Pane::OptionOf(sizes, c.expected));
}

// Choices: A4 "A4", A3 "A3", Letter "US Letter", LetterSmall "Letter", A4Plus "A4"; default A4.
INSTANTIATE_TEST_SUITE_P(
    Sources, PaperTest,
    testing::Values(
        PaperCase{"MappingPrecedesPageSetup", 2, "A3", "US Letter", nullptr, "A3"},
        PaperCase{"MappingTypeOneFallsBack", 1, "A3", "US Letter", nullptr, "Letter"},
        PaperCase{"MappingWithoutNameFallsBack", 2, nullptr, "US Letter", nullptr, "Letter"},
        PaperCase{"PPDNamePrecedesName", std::nullopt, nullptr, "A3", "US Letter", "A3"},
        PaperCase{"NameWhenNoPPDName", std::nullopt, nullptr, nullptr, "US Letter", "Letter"},
        PaperCase{"DisplayNameBeforeKeyword", std::nullopt, nullptr, "Letter", nullptr,
                  "LetterSmall"},
        PaperCase{"LastOfTwoEqualDisplayNames", std::nullopt, nullptr, "A4", nullptr, "A4Plus"},
        PaperCase{"CaseMatters", std::nullopt, nullptr, "a3", nullptr, "A4"},
        PaperCase{"NoPaperNameGivesTheDefault", std::nullopt, nullptr, nullptr, nullptr, "A4"}),
    [](const testing::TestParamInfo<PaperCase>& param) { return std::string(param.param.name); });

TEST(PaperConstraints, ThePaperGreysOutWhatItExcludesUntilThePaperChanges) {
  Dialog dialog(DataPath("mini-t4410.ppd"));
  VQSessionSetPaperName(dialog.session(), CFSTR("A3"), nullptr);
  Pane& finishing = dialog.Add("FinishingPDE");
  ASSERT_EQ(finishing.initStatus, noErr);
  // Staple: None, Left, Saddle; A3 cannot be stapled top left.
  EXPECT_EQ(finishing.Items("Staple"), (Items{true, false, true}));
  EXPECT_EQ(finishing.Choose("Staple", "Left"), errControlHiddenOrDisabled);

  VQSessionSetPaperName(dialog.session(), CFSTR("A4"), nullptr);
  EXPECT_EQ(finishing.Open(), noErr);
  const _PDECTRLTBL* staple = finishing.Row("Staple");
  EXPECT_EQ(staple->fixedConstraint[1], 0);
  EXPECT_EQ(finishing.Items("Staple"), (Items{true, true, true}));
  EXPECT_EQ(finishing.Choose("Staple", "Left"), noErr);
  EXPECT_EQ(finishing.Shown("Staple"), "Left");

  // Back on A3 the top-left staple is forbidden again and the pop-up returns to its default.
  VQSessionSetPaperName(dialog.session(), CFSTR("A3"), nullptr);
  EXPECT_EQ(finishing.Open(), noErr);
  EXPECT_EQ(finishing.Shown("Staple"), "None");
  EXPECT_EQ(staple->curOptionIndex, staple->defOptionIndex);
}

}  // namespace
