// The Security pane's controls from its real bundle: the enabling rules as a user meets them,
// the Print button's required-field check with its alert and focus, and the summary.
#include <gtest/gtest.h>

#include "platform/cf/cf.h"
#include "platform/toolkit/toolkit.h"
#include "tests/security-pane/security-fixture.h"

namespace vq::security_test {
namespace {

TEST_F(SecurityPaneTest, StartsWithEveryFeatureOffAndItsFieldsDisabled) {
  EXPECT_TRUE(IsControlEnabled(c().printModePopup));
  EXPECT_EQ(GetControlValue(c().printModePopup), 1);
  // Print mode Normal holds nothing: no hold location is chosen or choosable.
  EXPECT_EQ(GetControlValue(c().holdLocPopup), 0);
  EXPECT_FALSE(IsControlEnabled(c().holdLocPopup));
  // The job key is disabled through its group, which the check box stays outside of.
  EXPECT_FALSE(IsControlEnabled(c().jobKeyField));
  EXPECT_FALSE(IsControlEnabled(c().securePrintGroup));
  for (ControlRef control : {c().userTypeRadio, c().userNameField, c().userKeyField,
                             c().sectionNameField, c().sectionKeyField}) {
    EXPECT_FALSE(IsControlEnabled(control));
  }
  EXPECT_TRUE(IsControlEnabled(c().authCheck));
  EXPECT_TRUE(IsControlEnabled(c().sectionCheck));
}

TEST_F(SecurityPaneTest, SecurePrintHoldsTheJobAndKeepsTheHoldLocationEnabled) {
  SecurePrintOn();
  EXPECT_EQ(GetControlValue(c().printModePopup), 3);
  EXPECT_FALSE(IsControlEnabled(c().printModePopup));
  EXPECT_TRUE(IsControlEnabled(c().holdLocPopup));
  EXPECT_TRUE(IsControlEnabled(c().jobKeyField));

  // Off again: the print mode can be changed, but stays at Hold until it is.
  Tick(c().securePrintCheck);
  EXPECT_TRUE(IsControlEnabled(c().printModePopup));
  EXPECT_EQ(GetControlValue(c().printModePopup), 3);
  EXPECT_FALSE(IsControlEnabled(c().jobKeyField));
}

TEST_F(SecurityPaneTest, SecurePrintIsOneClickFromEveryPrintMode) {
  for (const SInt16 mode : {SInt16{1}, SInt16{2}, SInt16{4}}) {
    ChooseMode(mode);
    ASSERT_TRUE(IsControlEnabled(c().securePrintCheck)) << mode;
    Tick(c().securePrintCheck);
    EXPECT_EQ(GetControlValue(c().securePrintCheck), 1) << mode;
    EXPECT_EQ(GetControlValue(c().printModePopup), 3) << mode;
    EXPECT_TRUE(IsControlEnabled(c().jobKeyField)) << mode;
    // The constraints still leave secure print no other print mode.
    for (const MenuItemIndex other : {MenuItemIndex{1}, MenuItemIndex{2}, MenuItemIndex{4}}) {
      EXPECT_FALSE(IsMenuItemEnabled(GetControlPopupMenuHandle(c().printModePopup), other));
    }
    Tick(c().securePrintCheck);
  }
}

TEST_F(SecurityPaneTest, OnlyHeldPrintModesOfferAHoldLocation) {
  const struct {
    SInt16 mode;
    bool holds;
  } cases[] = {{3, true}, {2, false}, {4, true}, {1, false}};
  for (const auto& mode : cases) {
    ASSERT_EQ(toolkit::ChoosePopupItem(c().holdLocPopup, 2), errControlHiddenOrDisabled);
    ChooseMode(mode.mode);
    EXPECT_EQ(IsControlEnabled(c().holdLocPopup), mode.holds) << mode.mode;
    if (mode.holds) {
      ASSERT_EQ(toolkit::ChoosePopupItem(c().holdLocPopup, 2), noErr);
      EXPECT_EQ(GetControlValue(c().holdLocPopup), 2);
      ChooseMode(1);  // clears the choice again
    }
    EXPECT_EQ(GetControlValue(c().holdLocPopup), 0) << mode.mode;
  }
}

TEST_F(SecurityPaneTest, ThePrivateUserEnablesTheNameAndPasswordAtOnce) {
  Tick(c().authCheck);
  EXPECT_TRUE(IsControlEnabled(c().userTypeRadio));
  EXPECT_EQ(GetControlValue(c().userTypeRadio), 1);  // the public user
  EXPECT_FALSE(IsControlEnabled(c().userNameField));
  EXPECT_FALSE(IsControlEnabled(c().userKeyField));
  ChooseUserType(2);
  EXPECT_TRUE(IsControlEnabled(c().userNameField));
  EXPECT_TRUE(IsControlEnabled(c().userKeyField));
  ChooseUserType(1);
  EXPECT_FALSE(IsControlEnabled(c().userNameField));
  // Authentication off disables the whole user part, whatever type is chosen.
  ChooseUserType(2);
  Tick(c().authCheck);
  EXPECT_FALSE(IsControlEnabled(c().userTypeRadio));
  EXPECT_FALSE(IsControlEnabled(c().userNameField));
}

TEST_F(SecurityPaneTest, AccountTrackEnablesTheSectionFields) {
  AccountTrackOn();
  EXPECT_TRUE(IsControlEnabled(c().sectionNameField));
  EXPECT_TRUE(IsControlEnabled(c().sectionKeyField));
  Tick(c().sectionCheck);
  EXPECT_FALSE(IsControlEnabled(c().sectionNameField));
}

TEST_F(SecurityPaneTest, PrintGoesOnWhenNoEnabledRequiredFieldIsEmpty) {
  EXPECT_TRUE(PressPrint());  // the empty job key is disabled with secure print off
  PrivateUserOn();
  Type(c().userNameField, "bob");
  EXPECT_TRUE(PressPrint());  // the user password is not required
  AccountTrackOn();
  EXPECT_TRUE(PressPrint());  // nor are the section's fields
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(SecurityPaneTest, PrintStopsAtAnEmptyUserNameWithOneAlertAndTheFocusThere) {
  PrivateUserOn();
  EXPECT_FALSE(PressPrint());
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0],
            "The User Name is empty. Enter a User Name to print with User Authentication.");
  ControlRef focus = nullptr;
  ASSERT_EQ(GetKeyboardFocus(window(), &focus), noErr);
  EXPECT_EQ(focus, c().userNameField);
  EXPECT_EQ(c().focusControl, c().userNameField);
}

TEST_F(SecurityPaneTest, PrintNamesOnlyTheFirstEmptyField) {
  SecurePrintOn();
  PrivateUserOn();
  EXPECT_FALSE(PressPrint());
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0], "The Job Key is empty. Enter a Job Key to print with Secure Print.");
  EXPECT_EQ(toolkit::FocusedField(window()), c().jobKeyField);
}

TEST_F(SecurityPaneTest, TextLeftOnlyWithRefusedCharactersCountsAsEmpty) {
  PrivateUserOn();
  SetText(c().userNameField, "\"\"");
  ASSERT_EQ(toolkit::FocusField(c().userNameField), noErr);
  EXPECT_FALSE(PressPrint());
  EXPECT_EQ(Text(c().userNameField), "");
}

TEST_F(SecurityPaneTest, SummaryShowsNamesButNeverKeys) {
  SecurePrintOn();
  Type(c().jobKeyField, "J0bKey77");
  PrivateUserOn();
  Type(c().userNameField, "Hanako");
  Type(c().userKeyField, "Secret99");
  AccountTrackOn();
  Type(c().sectionNameField, "SALES7");
  Type(c().sectionKeyField, "K3y5");
  std::vector<std::pair<std::string, std::string>> lines;
  CFArrayRef titles = nullptr;
  CFArrayRef values = nullptr;
  ASSERT_EQ(pane_.api->GetSummaryText(pane_.context, &titles, &values), noErr);
  for (CFIndex i = 0; i < CFArrayGetCount(titles); ++i) {
    char title[256];
    char value[256];
    CFStringGetCString(static_cast<CFStringRef>(CFArrayGetValueAtIndex(titles, i)), title,
                       sizeof title, kCFStringEncodingUTF8);
    CFStringGetCString(static_cast<CFStringRef>(CFArrayGetValueAtIndex(values, i)), value,
                       sizeof value, kCFStringEncodingUTF8);
    lines.emplace_back(title, value);
  }
  CFRelease(titles);
  CFRelease(values);
  // A held job names the hold location it goes to (the default, Engine, until one is chosen).
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Print Mode", "Hold"},    {"Hold Location", "Engine"},
      {"Secure Print", "On"},    {"User Authentication", "Private User"},
      {"User Name", "Hanako"},   {"Account Track", "On"},
      {"Section Name", "SALES7"}};
  EXPECT_EQ(lines, expected);
}

TEST_F(SecurityPaneTest, CloseChangesNothingAndOpenReappliesTheRules) {
  SecurePrintOn();
  EXPECT_EQ(pane_.api->Close(pane_.context), noErr);
  EXPECT_EQ(GetControlValue(c().printModePopup), 3);
  // A program's change is put right by the next open.
  EnableControl(c().printModePopup);
  SetControlValue(c().printModePopup, 1);
  EXPECT_EQ(pane_.Open(), noErr);
  EXPECT_EQ(GetControlValue(c().printModePopup), 3);
  EXPECT_FALSE(IsControlEnabled(c().printModePopup));
}

}  // namespace
}  // namespace vq::security_test
