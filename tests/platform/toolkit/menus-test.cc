// Pop-up menus: items numbered from 1 in append order, deleting, per-item enabled state.
#include <gtest/gtest.h>

#include "tests/platform/toolkit/toolkit-test-support.h"

namespace vq::toolkit::testing {
namespace {

// Works on the menu of one pop-up button in a freshly loaded window, so items deleted or disabled
// in one test are back in the next. The tests start from three items, the third disabled, and
// reach the menu through the handle fetched once by the fixture; that handle stays usable while
// items are removed and appended.
class MenusTest : public ::testing::Test {
 protected:
  ScopedWindow window_ = LoadWindow("pane.nib", "Window");
  MenuRef menu_ = GetControlPopupMenuHandle(Control(window_.get(), 101));
};

TEST_F(MenusTest, OnlyPopupButtonsHaveAMenu) {
  EXPECT_NE(menu_, nullptr);
  EXPECT_EQ(GetControlPopupMenuHandle(Control(window_.get(), 407)), nullptr);
  EXPECT_EQ(GetControlPopupMenuHandle(Control(window_.get(), 104)), nullptr);
  EXPECT_EQ(GetControlPopupMenuHandle(nullptr), nullptr);
}

TEST_F(MenusTest, RebuildingTheItemsTheWayAPaneDoes) {
  ASSERT_EQ(CountMenuItems(menu_), 3);
  // The count is taken before the call removes anything, so the range covers the whole menu.
  ASSERT_EQ(DeleteMenuItems(menu_, 1, CountMenuItems(menu_)), noErr);
  EXPECT_EQ(CountMenuItems(menu_), 0);
  EXPECT_EQ(DeleteMenuItems(menu_, 1, CountMenuItems(menu_)), noErr);  // empty: nothing to do

  // "-" goes in as ordinary text: the description below shows it as an enabled item with a number
  // of its own.
  const char* texts[] = {"A4", "Letter", "-", "B5 (JIS)"};
  MenuItemIndex expected = 1;
  for (const char* text : texts) {
    MenuItemIndex item = 0;
    ASSERT_EQ(AppendMenuItemTextWithCFString(menu_, CFStringMakeConstantString(text), 0, 0, &item),
              noErr);
    // Numbering starts again at 1 after the old items are gone, so the four texts get 1 to 4.
    EXPECT_EQ(item, expected++);
  }
  EXPECT_EQ(CountMenuItems(menu_), 4);
  std::string text = DescribeWindow(window_.get());
  // Looks for the four lines as one block, which checks their order and neighbours without
  // depending on the rest of the window's description.
  EXPECT_NE(text.find("    - 1 \"A4\" enabled\n    - 2 \"Letter\" enabled\n"
                      "    - 3 \"-\" enabled\n    - 4 \"B5 (JIS)\" enabled\n"),
            std::string::npos)
      << text;
}

TEST_F(MenusTest, DeletingARangeCutsItShortAtTheEnd) {
  // Item numbers start at 1, so 0 is refused here, although the enabled-state calls accept it.
  EXPECT_EQ(DeleteMenuItems(menu_, 0, 1), paramErr);
  // Of three items, a range of ten from item 2 removes items 2 and 3 and leaves one. A start past
  // the end, as in the next call, removes nothing and is no error.
  ASSERT_EQ(DeleteMenuItems(menu_, 2, 10), noErr);
  EXPECT_EQ(CountMenuItems(menu_), 1);
  EXPECT_EQ(DeleteMenuItems(menu_, 5, 1), noErr);
  EXPECT_EQ(CountMenuItems(menu_), 1);
}

TEST_F(MenusTest, EachItemHasItsOwnEnabledState) {
  EXPECT_TRUE(IsMenuItemEnabled(menu_, 1));
  EXPECT_FALSE(IsMenuItemEnabled(menu_, 3));  // written disabled
  DisableMenuItem(menu_, 1);
  EXPECT_FALSE(IsMenuItemEnabled(menu_, 1));
  EXPECT_TRUE(IsMenuItemEnabled(menu_, 2));
  DisableMenuItem(menu_, 9);  // no such item: ignored
  EXPECT_FALSE(IsMenuItemEnabled(menu_, 9));
  EXPECT_FALSE(IsMenuItemEnabled(menu_, 0xFFFF));

  // Item 0 carries a state apart from the items': switching it off leaves item 2 reporting
  // enabled.
  DisableMenuItem(menu_, 0);
  EXPECT_FALSE(IsMenuItemEnabled(menu_, 0));
  EXPECT_TRUE(IsMenuItemEnabled(menu_, 2));
  EnableAllMenuItems(menu_);
  // The loop begins at 0, so it covers that separate state as well as item 1, disabled above, and
  // item 3, disabled by the description.
  for (MenuItemIndex item = 0; item <= 3; ++item) EXPECT_TRUE(IsMenuItemEnabled(menu_, item));

  MenuItemIndex added = 0;
  ASSERT_EQ(AppendMenuItemTextWithCFString(menu_, CFSTR("Off"), kMenuItemAttrDisabled, 0, &added),
            noErr);
  EXPECT_FALSE(IsMenuItemEnabled(menu_, added));
}

TEST_F(MenusTest, AppendRefusesAMissingText) {
  EXPECT_EQ(AppendMenuItemTextWithCFString(menu_, nullptr, 0, 0, nullptr), paramErr);
  EXPECT_EQ(AppendMenuItemTextWithCFString(nullptr, CFSTR("x"), 0, 0, nullptr), paramErr);
  // This returns a count and has no status to report, so a null menu counts as empty.
  EXPECT_EQ(CountMenuItems(nullptr), 0);
}

}  // namespace
}  // namespace vq::toolkit::testing
