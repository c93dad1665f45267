// Standard alerts of the panes, read back from the toolkit's alert log: buttons, captions,
// default and cancel numbers, the help button and the answer.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pane-framework/message-box.h"
#include "platform/toolkit/user-alerts.h"
#include "tests/pane-framework/test-support.h"

namespace {

using vq::pane_test::CaseName;
using Captions = std::array<std::optional<std::string>, 3>;

TEST(MessageBox, ShowsTheTextsWithTheDefaultButtonOnly) {
  // The alert log and the preset answer are shared by all tests in the process, so each test sets
  // both before showing an alert.
  vq::toolkit::ClearAlertLog();
  vq::toolkit::SetAlertAnswer(0);
  EXPECT_EQ(Common_MessageBox(kAlertStopAlert, CFSTR("No user name"), nullptr), noErr);
  ASSERT_EQ(vq::toolkit::AlertLog().size(), 1U);
  const vq::toolkit::AlertRecord& alert = vq::toolkit::AlertLog()[0];
  EXPECT_EQ(alert.type, kAlertStopAlert);
  EXPECT_EQ(alert.message, "No user name");
  EXPECT_EQ(alert.explanation, "");
  EXPECT_EQ(alert.buttons, (Captions{"OK", std::nullopt, std::nullopt}));
  // No button was preset, and the alert still records 1, the number of its only button.
  EXPECT_EQ(alert.answer, 1);
}

struct BoxCase {
  const char* name;
  SInt16 buttons;
  SInt16 defaultNumber;
  CFStringRef defaultText;
  CFStringRef cancelText;
  CFStringRef otherText;
  Captions captions;
  // 0 means that no button acts as cancel.
  DialogItemIndex cancelButton;
};

class MessageBoxExTest : public testing::TestWithParam<BoxCase> {};

// The returned number is compared with the answer in the log, so the wrapper must pass the
// toolkit's result on unchanged.
TEST_P(MessageBoxExTest, ButtonsFollowTheCountAndTexts) {
  const BoxCase& c = GetParam();
  vq::toolkit::ClearAlertLog();
  vq::toolkit::SetAlertAnswer(0);
  SInt16 pressed =
      Common_MessageBoxEx(kAlertCautionAlert, CFSTR("Text"), CFSTR("More"), c.buttons,
                          c.defaultNumber, c.defaultText, c.cancelText, c.otherText, true);
  ASSERT_EQ(vq::toolkit::AlertLog().size(), 1U);
  const vq::toolkit::AlertRecord& alert = vq::toolkit::AlertLog()[0];
  EXPECT_EQ(alert.buttons, c.captions);
  EXPECT_EQ(alert.defaultButton, c.defaultNumber);
  EXPECT_EQ(alert.cancelButton, c.cancelButton);
  EXPECT_TRUE(alert.helpButton);
  EXPECT_EQ(alert.explanation, "More");
  EXPECT_EQ(pressed, alert.answer);
}

// The count decides which texts are used: with 1, the cancel and other texts are ignored. A null
// text for a button that is shown gives "OK", "Cancel" or "Other". A count of 5 shows "OK" alone
// and ignores even the default text "X". Button 2 is the cancel button when there are two or
// three, unless it is already the default, in which case the cancel number is 0.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MessageBoxExTest,
    testing::Values(BoxCase{"OneWithText", 1, 1, CFSTR("Print"), CFSTR("No"), CFSTR("No"),
                            Captions{"Print", std::nullopt, std::nullopt}, 0},
                    BoxCase{"OneWithoutText", 1, 1, CFSTR(""), nullptr, nullptr,
                            Captions{"OK", std::nullopt, std::nullopt}, 0},
                    BoxCase{"TwoWithEmptyCancel", 2, 1, CFSTR("Go"), CFSTR(""), nullptr,
                            Captions{"Go", "Cancel", std::nullopt}, 2},
                    BoxCase{"ThreeWithTexts", 3, 1, CFSTR("Save"), CFSTR("Back"), CFSTR("Skip"),
                            Captions{"Save", "Back", "Skip"}, 2},
                    BoxCase{"ThreeWithoutOther", 3, 1, nullptr, nullptr, nullptr,
                            Captions{"OK", "Cancel", "Other"}, 2},
                    BoxCase{"CancelAsDefault", 2, 2, nullptr, CFSTR("Stop"), nullptr,
                            Captions{"OK", "Stop", std::nullopt}, 0},
                    BoxCase{"OtherCountChangesNoText", 5, 1, CFSTR("X"), CFSTR("Y"), CFSTR("Z"),
                            Captions{"OK", std::nullopt, std::nullopt}, 0}),
    CaseName());

TEST(MessageBoxEx, ReportsTheButtonPressed) {
  vq::toolkit::ClearAlertLog();
  // Presetting 2 presses the second button while the default is 1, so the test fails if the
  // default's number is returned instead.
  vq::toolkit::SetAlertAnswer(2);
  EXPECT_EQ(Common_MessageBoxEx(kAlertNoteAlert, CFSTR("Text"), nullptr, 2, 1, nullptr, nullptr,
                                nullptr, false),
            2);
  // The preset would otherwise carry over into later tests in the same process.
  vq::toolkit::SetAlertAnswer(0);
}

}  // namespace
