// Standard alerts recorded with a configurable answer, and the Gestalt system version.
#include <gtest/gtest.h>

#include "tests/platform/toolkit/toolkit-test-support.h"

namespace vq::toolkit::testing {
namespace {

// The alert log, the configured answer and the system version live outside the fixture and outlast
// a test, so they are reset around each one.
class AlertTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearAlertLog(); }
  void TearDown() override {
    ClearAlertLog();
    // 0 names no button, which leaves an alert to answer with its default.
    SetAlertAnswer(0);
    // One test changes the version and even unsets it; without this line, tests that run later in
    // the process would see that.
    SetSystemVersion(kDefaultSystemVersion);
  }

  // Runs an alert with the parameters and returns the button pressed.
  DialogItemIndex Run(const AlertStdCFStringAlertParamRec& param,
                      CFStringRef explanation = nullptr) {
    // Nothing disposes of the alert here because RunStandardAlert does so itself.
    DialogRef alert = nullptr;
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot be used in
    // a function that returns one.
    EXPECT_EQ(CreateStandardAlert(kAlertStopAlert, CFSTR("The job key is empty."), explanation,
                                  &param, &alert),
              noErr);
    DialogItemIndex hit = 0;
    EXPECT_EQ(RunStandardAlert(alert, nullptr, &hit), noErr);
    return hit;
  }
};

TEST_F(AlertTest, DefaultParameters) {
  AlertStdCFStringAlertParamRec param{};
  ASSERT_EQ(GetStandardAlertDefaultParams(&param, kStdCFStringAlertVersionOne), noErr);
  EXPECT_EQ(param.version, kStdCFStringAlertVersionOne);
  EXPECT_FALSE(param.movable);
  EXPECT_FALSE(param.helpButton);
  // Compared by pointer: the field holds a marker constant, which turns into the caption "OK" when
  // the alert is recorded. A null text means that the button is absent.
  EXPECT_EQ(param.defaultText, kAlertDefaultOKText);
  EXPECT_EQ(param.cancelText, nullptr);
  EXPECT_EQ(param.otherText, nullptr);
  EXPECT_EQ(param.defaultButton, kAlertStdAlertOKButton);
  EXPECT_EQ(GetStandardAlertDefaultParams(&param, 2), paramErr);
  EXPECT_EQ(GetStandardAlertDefaultParams(nullptr, 1), paramErr);
}

TEST_F(AlertTest, AlertIsRecordedAndAnsweredWithItsDefaultButton) {
  AlertStdCFStringAlertParamRec param{};
  GetStandardAlertDefaultParams(&param, kStdCFStringAlertVersionOne);
  EXPECT_EQ(Run(param), kAlertStdAlertOKButton);
  ASSERT_EQ(AlertLog().size(), 1U);
  const AlertRecord& alert = AlertLog()[0];
  EXPECT_EQ(alert.type, kAlertStopAlert);
  EXPECT_EQ(alert.message, "The job key is empty.");
  EXPECT_EQ(alert.explanation, "");
  // Captions are stored from index 0 while buttons are numbered from 1, so button 1 is at index 0.
  // A missing button is an empty entry, not an empty caption.
  EXPECT_EQ(alert.buttons[0], "OK");
  EXPECT_FALSE(alert.buttons[1]);
  EXPECT_FALSE(alert.buttons[2]);
  // The star marks the default button, and the number after the arrow is the button pressed.
  EXPECT_EQ(DescribeAlert(alert), "stop alert: The job key is empty. [OK*] -> 1");
}

struct AnswerCase {
  DialogItemIndex configured;
  bool withOther;
  DialogItemIndex expected;
};

class AlertAnswerTest : public AlertTest, public ::testing::WithParamInterface<AnswerCase> {};

// The configured button is pressed when the alert has it; otherwise its default button.
TEST_P(AlertAnswerTest, PressesTheConfiguredButton) {
  AlertStdCFStringAlertParamRec param{};
  GetStandardAlertDefaultParams(&param, kStdCFStringAlertVersionOne);
  param.cancelText = kAlertDefaultCancelText;
  param.cancelButton = kAlertStdAlertCancelButton;
  // Button 3 exists only when it has a text, so this line decides whether an answer of 3 can be
  // pressed.
  if (GetParam().withOther) param.otherText = CFSTR("Later");
  SetAlertAnswer(GetParam().configured);
  EXPECT_EQ(Run(param), GetParam().expected);
  // The log must agree with what the caller was told.
  EXPECT_EQ(AlertLog().back().answer, GetParam().expected);
}

// Cancel is present in every case, so 2 is pressed as configured. 3 falls back to 1 without the
// third button and is pressed with it; 0 and 9 match no button and fall back to 1.
INSTANTIATE_TEST_SUITE_P(Buttons, AlertAnswerTest,
                         ::testing::Values(AnswerCase{0, false, 1}, AnswerCase{2, false, 2},
                                           AnswerCase{3, false, 1}, AnswerCase{3, true, 3},
                                           AnswerCase{9, true, 1}));

TEST_F(AlertTest, ButtonCaptionsAndExplanation) {
  AlertStdCFStringAlertParamRec param{};
  GetStandardAlertDefaultParams(&param, kStdCFStringAlertVersionOne);
  param.defaultText = CFSTR("Print");
  param.cancelText = kAlertDefaultCancelText;
  param.otherText = kAlertDefaultOtherText;
  // Moves the default to button 2. No answer is configured, so 2 is also what gets pressed, and
  // the star moves to Cancel.
  param.defaultButton = kAlertStdAlertCancelButton;
  param.helpButton = true;
  Run(param, CFSTR("Fill it in first."));
  const AlertRecord& alert = AlertLog().back();
  EXPECT_EQ(alert.buttons[0], "Print");
  EXPECT_EQ(alert.buttons[1], "Cancel");
  EXPECT_EQ(alert.buttons[2], "Other");
  EXPECT_TRUE(alert.helpButton);
  EXPECT_EQ(alert.answer, kAlertStdAlertCancelButton);
  // The explanation appears in parentheses after the message; without one, as in the earlier test,
  // the parentheses are left out too.
  EXPECT_EQ(DescribeAlert(alert),
            "stop alert: The job key is empty. (Fill it in first.) [Print] [Cancel*] [Other] -> 2");
}

TEST_F(AlertTest, RunningDisposesTheAlert) {
  DialogRef alert = nullptr;
  ASSERT_EQ(CreateStandardAlert(kAlertNoteAlert, CFSTR("Note"), nullptr, nullptr, &alert), noErr);
  // The output for the button may be null when the caller does not need the answer.
  ASSERT_EQ(RunStandardAlert(alert, nullptr, nullptr), noErr);
  // The first run used up the alert. Running it again must fail and add nothing to the log, whose
  // size stays 1.
  EXPECT_EQ(RunStandardAlert(alert, nullptr, nullptr), paramErr);
  EXPECT_EQ(AlertLog().size(), 1U);
  EXPECT_EQ(CreateStandardAlert(kAlertNoteAlert, CFSTR("Note"), nullptr, nullptr, nullptr),
            paramErr);
}

TEST_F(AlertTest, MessageFormattedWithStringArguments) {
  CFStringRef message =
      CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ needs %@ (%@)."), CFSTR("User name"),
                               CFSTR("Authentication"), CFSTR("User name"));
  DialogRef alert = nullptr;
  ASSERT_EQ(CreateStandardAlert(kAlertStopAlert, message, nullptr, nullptr, &alert), noErr);
  // Released before the alert runs, so the alert cannot depend on the caller's reference to the
  // message.
  CFRelease(message);
  RunStandardAlert(alert, nullptr, nullptr);
  EXPECT_EQ(AlertLog().back().message, "User name needs Authentication (User name).");
}

TEST_F(AlertTest, GestaltSystemVersion) {
  SInt32 version = 0;
  ASSERT_EQ(Gestalt(gestaltSystemVersion, &version), noErr);
  EXPECT_GE(version, 0x1040);
  // Just below the bound checked above, so the value read back cannot be the default.
  SetSystemVersion(0x1039);
  ASSERT_EQ(Gestalt(gestaltSystemVersion, &version), noErr);
  EXPECT_EQ(version, 0x1039);
  // Without a version the selector itself counts as unknown, and Gestalt reports that instead of a
  // number.
  SetSystemVersion(std::nullopt);
  EXPECT_EQ(Gestalt(gestaltSystemVersion, &version), gestaltUndefSelectorErr);
  EXPECT_EQ(Gestalt(VQFourCharCode("sysa"), &version), gestaltUndefSelectorErr);
  // The version is still unset here, so paramErr shows that the null pointer is caught before the
  // selector is looked up.
  EXPECT_EQ(Gestalt(gestaltSystemVersion, nullptr), paramErr);
}

}  // namespace
}  // namespace vq::toolkit::testing
