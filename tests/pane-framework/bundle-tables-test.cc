// The real plug-ins' control tables on the project's PPD: each plug-in's own table is its pane's
// key table, its other table the Common rows and then every other pane's key table in the
// panes' order, and every own option stands at its PPD default.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pane-framework/key-table.h"
#include "platform/toolkit/control.h"
#include "tests/pane-framework/bundle-harness.h"

namespace {

using namespace vq::pane_e2e;

// An absent option becomes "(absent)" instead of a crash, so it shows up as a readable mismatch
// when the keyword lists are compared.
std::string FirstKeyword(const _PDECTRLTBL& row) {
  if (row.uiList == nullptr || CFArrayGetCount(row.uiList) == 0) return "(absent)";
  auto info = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(row.uiList, 0));
  char text[256];
  CFStringGetCString(static_cast<CFStringRef>(CFArrayGetValueAtIndex(info, 0)), text, sizeof text,
                     kCFStringEncodingUTF8);
  return text;
}

// The walk stops at index -1, so the table must carry its terminator. Keywords are Pascal strings:
// byte 0 holds the length and the text starts at byte 1, so "Staple" is a 6 and then six letters.
// Successive calls append, which makes the call order the expected row order.
void AppendKeywords(const _KEYTABLE_PPD* table, std::vector<std::string>* keywords) {
  for (SInt32 i = 0; table[i].index != -1; ++i) {
    keywords->emplace_back(reinterpret_cast<const char*>(table[i].keyword + 1),
                           table[i].keyword[0]);
  }
}

// Control rows are walked by count, unlike key tables, which end at a terminator row.
std::vector<std::string> Keywords(const _PDECTRLTBL* rows, SInt32 count) {
  std::vector<std::string> keywords;
  for (SInt32 i = 0; i < count; ++i) keywords.push_back(FirstKeyword(rows[i]));
  return keywords;
}

class PlugInTablesTest : public testing::TestWithParam<VQPane> {};

TEST_P(PlugInTablesTest, OwnTableIsThePanesAndOtherTableIsCommonThenEveryOtherPaneInOrder) {
  const VQPane own = GetParam();
  Dialog dialog(ProjectPPD());
  Pane& pane = dialog.Add(kVQPaneBundles[own].bundleName);
  ASSERT_EQ(pane.initStatus, noErr);
  const _MyContextBlock& context = *pane.context;
  std::vector<std::string> ownKeywords, otherKeywords;
  AppendKeywords(VQPaneKeyTable(own), &ownKeywords);
  AppendKeywords(_CommonPPDKeyTable, &otherKeywords);
  // Built in ascending pane order with the pane's own table left out, after the Common rows. The
  // vector comparison below then checks order and row count as well as membership.
  for (int other = 0; other < kVQPaneCount; ++other) {
    if (other != own) AppendKeywords(VQPaneKeyTable(static_cast<VQPane>(other)), &otherKeywords);
  }
  // The project's PPD declares every option, so every row is present and names its keyword.
  EXPECT_EQ(Keywords(context.ctrlTable, context.ctrlCount), ownKeywords);
  EXPECT_EQ(Keywords(context.otherCtrlTable, context.otherCtrlCount), otherKeywords);
  // Rows for other options only track choices. A control or menu here would mean the pane had
  // bound something it does not show.
  for (SInt32 i = 0; i < context.otherCtrlCount; ++i) {
    EXPECT_EQ(context.otherCtrlTable[i].control, nullptr);
    EXPECT_EQ(context.otherCtrlTable[i].popupMenu, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(PlugIns, PlugInTablesTest,
                         testing::Values(kVQPaneSetup, kVQPaneFinishing, kVQPaneImageLayout,
                                         kVQPaneSecurity),
                         [](const testing::TestParamInfo<VQPane>& param) {
                           return std::string(kVQPaneBundles[param.param].bundleName);
                         });

// The option panes show every own option with a control at its PPD default.
TEST(PlugInTables, EveryOwnOptionOfTheOptionPanesShowsItsDefault) {
  // The security pane is not in this list; its own rows are checked by keyword in the
  // parameterized test above.
  for (VQPane own : {kVQPaneSetup, kVQPaneFinishing, kVQPaneImageLayout}) {
    Dialog dialog(ProjectPPD());
    Pane& pane = dialog.Add(kVQPaneBundles[own].bundleName);
    ASSERT_EQ(pane.initStatus, noErr);
    const _MyContextBlock& context = *pane.context;
    for (SInt32 i = 0; i < context.ctrlCount; ++i) {
      const _PDECTRLTBL& row = context.ctrlTable[i];
      // A main index of 0 marks an option the PPD lacks. This assertion and the next end the test
      // before a null control is read.
      ASSERT_NE(row.mainIndex, 0) << "own row " << i;
      ASSERT_NE(row.control, nullptr) << FirstKeyword(row);
      EXPECT_NE(row.defOptionIndex, 0) << FirstKeyword(row);
      SInt16 expected = row.defCtrlValue;
      // defCtrlValue describes the default choice only. A row that has moved to another choice, as
      // a check box does when a constraint forbids its current one, has no value to compare here.
      if (row.curOptionIndex == row.defOptionIndex) {
        EXPECT_EQ(GetControlValue(row.control), expected) << FirstKeyword(row);
      }
    }
  }
}

TEST(PlugInTables, AbsentOptionsGetNoRowAndTheirControlsLeaveWithTheNibWindow) {
  Dialog dialog(DataPath("mini-t4410.ppd"));
  Pane& finishing = dialog.Add("FinishingPDE");
  ASSERT_EQ(finishing.initStatus, noErr);
  SInt32 present = 0;
  for (SInt32 i = 0; i < finishing.context->ctrlCount; ++i) {
    const _PDECTRLTBL& row = finishing.context->ctrlTable[i];
    // An absent option keeps its place in the table, so row numbers still match the key table, but
    // it has neither a control nor choices.
    if (row.mainIndex == 0) {
      EXPECT_EQ(row.control, nullptr);
      EXPECT_EQ(row.uiList == nullptr || CFArrayGetCount(row.uiList) == 0, true);
    } else {
      ++present;
    }
  }
  EXPECT_EQ(present, 4);  // VQCollate, Offset, OutputBin, Staple
  // The window is asked directly, because a null pointer in the row does not prove that the
  // control has gone. Control 314 has the same signature and must be found, which shows that the
  // failure for 303 does not come from a wrong signature or window.
  ControlID binding{VQFourCharCode("vqfn"), 303};
  ControlRef control = nullptr;
  EXPECT_NE(GetControlByID(dialog.window(), &binding, &control), noErr);
  ControlID staple{VQFourCharCode("vqfn"), 314};
  EXPECT_EQ(GetControlByID(dialog.window(), &staple, &control), noErr);
}

}  // namespace
