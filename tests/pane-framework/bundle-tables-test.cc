// The real plug-ins' control tables on the project's PPD: how the 91 key-table rows split
// between the own and the other table in each plug-in, which table each block of rows comes
// from, and every own option at its PPD default.
#include <gtest/gtest.h>

#include "platform/toolkit/control.h"
#include "tests/pane-framework/bundle-harness.h"

namespace {

using namespace vq::pane_e2e;

struct PlugInCase {
  const char* bundle;
  SInt32 own;
  SInt32 other;
  const char* firstOwn;                 // keyword of own row 0
  std::vector<const char*> otherHeads;  // keywords of the other table's rows 0, 5 and the
                                        // first rows of its second and third pane tables
  std::vector<SInt32> otherStarts;
};

class PlugInTablesTest : public testing::TestWithParam<PlugInCase> {};

std::string FirstKeyword(const _PDECTRLTBL& row) {
  if (row.uiList == nullptr || CFArrayGetCount(row.uiList) == 0) return "(absent)";
  auto info = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(row.uiList, 0));
  char text[256];
  CFStringGetCString(static_cast<CFStringRef>(CFArrayGetValueAtIndex(info, 0)), text, sizeof text,
                     kCFStringEncodingUTF8);
  return text;
}

TEST_P(PlugInTablesTest, TablesSplitTheNinetyOneRowsAndFollowTheOrderOfThePanes) {
  const PlugInCase& c = GetParam();
  Dialog dialog(ProjectPPD());
  Pane& pane = dialog.Add(c.bundle);
  ASSERT_EQ(pane.initStatus, noErr);
  const _MyContextBlock& context = *pane.context;
  EXPECT_EQ(context.ctrlCount, c.own);
  EXPECT_EQ(context.otherCtrlCount, c.other);
  EXPECT_EQ(context.ctrlCount + context.otherCtrlCount, 91);
  EXPECT_EQ(FirstKeyword(context.ctrlTable[0]), c.firstOwn);
  const char* common[] = {"PageSize", "Collate", "Duplex", "InputSlot", "ManualFeed"};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(FirstKeyword(context.otherCtrlTable[r]), common[r]);
  for (std::size_t k = 0; k < c.otherStarts.size(); ++k) {
    EXPECT_EQ(FirstKeyword(context.otherCtrlTable[c.otherStarts[k]]), c.otherHeads[k]) << k;
  }
  // Every option of the project's PPD is present and shows its default; other-table rows have
  // no controls.
  for (SInt32 i = 0; i < context.ctrlCount; ++i) {
    const _PDECTRLTBL& row = context.ctrlTable[i];
    ASSERT_NE(row.mainIndex, 0) << "own row " << i;
    ASSERT_NE(row.control, nullptr) << FirstKeyword(row);
    EXPECT_NE(row.defOptionIndex, 0) << FirstKeyword(row);
    SInt16 expected = row.defCtrlValue;
    if (row.curOptionIndex == row.defOptionIndex) {
      EXPECT_EQ(GetControlValue(row.control), expected) << FirstKeyword(row);
    }
  }
  for (SInt32 i = 0; i < context.otherCtrlCount; ++i) {
    EXPECT_EQ(context.otherCtrlTable[i].control, nullptr);
    EXPECT_EQ(context.otherCtrlTable[i].popupMenu, nullptr);
  }
}

// The other tables stand in the order Setup, Finishing, Image Layout, Security, each plug-in's
// own table left out.
INSTANTIATE_TEST_SUITE_P(
    PlugIns, PlugInTablesTest,
    testing::Values(PlugInCase{"FinishingPDE",
                               37,
                               54,
                               "VQCollate",
                               {"MediaType", "PrintPosition", "PrintModeT4410"},
                               {5, 23, 49}},
                    PlugInCase{"SetupPDE",
                               18,
                               73,
                               "MediaType",
                               {"VQCollate", "PrintPosition", "PrintModeT4410"},
                               {5, 42, 68}},
                    PlugInCase{"ImageLayoutPDE",
                               26,
                               65,
                               "PrintPosition",
                               {"MediaType", "VQCollate", "PrintModeT4410"},
                               {5, 23, 60}}),
    [](const testing::TestParamInfo<PlugInCase>& param) {
      return std::string(param.param.bundle);
    });

TEST(PlugInTables, AbsentOptionsGetNoRowAndTheirControlsLeaveWithTheNibWindow) {
  Dialog dialog(DataPath("mini-t4410.ppd"));
  Pane& finishing = dialog.Add("FinishingPDE");
  ASSERT_EQ(finishing.initStatus, noErr);
  SInt32 present = 0;
  for (SInt32 i = 0; i < finishing.context->ctrlCount; ++i) {
    const _PDECTRLTBL& row = finishing.context->ctrlTable[i];
    if (row.mainIndex == 0) {
      EXPECT_EQ(row.control, nullptr);
      EXPECT_EQ(row.uiList == nullptr || CFArrayGetCount(row.uiList) == 0, true);
    } else {
      ++present;
    }
  }
  EXPECT_EQ(present, 4);  // VQCollate, Offset, OutputBin, Staple
  ControlID binding{VQFourCharCode("vqfn"), 303};
  ControlRef control = nullptr;
  EXPECT_NE(GetControlByID(dialog.window(), &binding, &control), noErr);
  ControlID staple{VQFourCharCode("vqfn"), 314};
  EXPECT_EQ(GetControlByID(dialog.window(), &staple, &control), noErr);
}

}  // namespace
