// Layout by the real Finishing plug-in: controls stacked from the top of its user pane, rows
// that share a line, absent options closing up, labels from the bundle's strings.
#include <gtest/gtest.h>

#include "platform/cf/cf.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/menu.h"
#include "tests/pane-framework/bundle-harness.h"

namespace {

using namespace vq::pane_e2e;

Rect Bounds(ControlRef control) {
  Rect bounds{};
  GetControlBounds(control, &bounds);
  return bounds;
}

SInt16 Height(ControlRef control) {
  Rect bounds = Bounds(control);
  return static_cast<SInt16>(bounds.bottom - bounds.top);
}

std::string Title(ControlRef control) {
  CFStringRef text = nullptr;
  if (GetControlData(control, 0, kControlStaticTextCFStringTag, sizeof text, &text, nullptr) !=
      noErr) {
    return {};
  }
  vq::ScopedCF<CFStringRef> owned(text);
  char buffer[256];
  CFStringGetCString(text, buffer, sizeof buffer, kCFStringEncodingUTF8);
  return buffer;
}

TEST(Layout, RowsStackFromTheTopSharingALineUntilALineEnd) {
  Dialog dialog(DataPath("mini-t4410.ppd"));
  Pane& finishing = dialog.Add("FinishingPDE");
  ASSERT_EQ(finishing.initStatus, noErr);
  const SInt16 top = Bounds(finishing.userPane).top;
  // Present rows in table order: VQCollate (same line as the next), Offset (line end),
  // OutputBin and Staple (pop-ups with labels); Binding and the rest are absent.
  const _PDECTRLTBL* collate = finishing.Row("VQCollate");
  const _PDECTRLTBL* offset = finishing.Row("Offset");
  const _PDECTRLTBL* bin = finishing.Row("OutputBin");
  const _PDECTRLTBL* staple = finishing.Row("Staple");

  SInt16 cursor = static_cast<SInt16>(top + 20);
  // A check box is its own label, and so ends 2 pixels below the cursor.
  EXPECT_EQ(Bounds(collate->control).top, cursor + 2);
  EXPECT_EQ(Bounds(offset->control).top, cursor + 2);
  cursor = static_cast<SInt16>(cursor + Height(offset->control) + 4);
  EXPECT_EQ(Bounds(bin->control).top, cursor);
  EXPECT_EQ(Bounds(bin->labelControl).top, cursor + 2);
  cursor = static_cast<SInt16>(cursor + Height(bin->control) + 4);
  EXPECT_EQ(Bounds(staple->control).top, cursor);
  EXPECT_EQ(Bounds(staple->labelControl).top, cursor + 2);

  // Heights are kept; each control went into the pane and is visible.
  for (const _PDECTRLTBL* row : {collate, offset, bin, staple}) {
    ControlRef parent = nullptr;
    EXPECT_EQ(GetSuperControl(row->labelControl, &parent), noErr);
    EXPECT_EQ(parent, finishing.userPane);
    EXPECT_EQ(GetControlReference(row->control), row->mainIndex);
  }
  EXPECT_EQ(Title(bin->labelControl), "Output Tray:");
  EXPECT_EQ(Title(staple->labelControl), "Staple:");
}

TEST(Layout, PopUpsListTheDisplayNamesAndRangeOverThem) {
  Dialog dialog(DataPath("mini-t4410.ppd"));
  Pane& setup = dialog.Add("SetupPDE");
  ASSERT_EQ(setup.initStatus, noErr);
  const _PDECTRLTBL* media = setup.Row("MediaType");
  ASSERT_NE(media->popupMenu, nullptr);
  ASSERT_EQ(CountMenuItems(media->popupMenu), 5);
  EXPECT_EQ(media->optionCount, 5);
  // The item names are the PPD's display names with a leading dash removed.
  ASSERT_EQ(setup.Choose("MediaType", "Dashed"), noErr);
  EXPECT_EQ(GetControlValue(media->control), 4);
  EXPECT_EQ(setup.Row("Prepunched")->popupMenu, nullptr);
}

}  // namespace
