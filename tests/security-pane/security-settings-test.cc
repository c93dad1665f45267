// The Security pane's settings in the print settings: what a save writes (names as hex text,
// secrets as envelopes, the user type and login name), features switched off for empty
// required fields, a cleared secret removed, and loading everything back into a new dialog.
#include <gtest/gtest.h>

#include "credentials/cf-envelope.h"
#include "credentials/cf-hex-codec.h"
#include "platform/cf/cf.h"
#include "platform/toolkit/toolkit.h"
#include "tests/security-pane/security-fixture.h"

namespace vq::security_test {
namespace {

// A null string and a failed conversion both give "(none)", the same word that Setting uses for a
// missing key.
std::string Utf8(CFStringRef text) {
  char buffer[1024];
  return text && CFStringGetCString(text, buffer, sizeof buffer, kCFStringEncodingUTF8) ? buffer
                                                                                        : "(none)";
}

// The password an envelope setting holds, opened with the pane's selectors.
std::string Opened(const std::string& envelope) {
  vq::ScopedCF<CFStringRef> text(
      CFStringCreateWithCString(kCFAllocatorDefault, envelope.c_str(), kCFStringEncodingUTF8));
  vq::ScopedCF<CFStringRef> password(VQCFStringDecodeWithDecrypt(text.get(), 29, 0));
  // A null result becomes "(none)", which equals none of the passwords the tests expect.
  return Utf8(password.get());
}

// Works out the expected text here, independent of the codec header. The bytes are read as
// unsigned because a negative char would index before the table: 0xE5, the first byte of 山, gives
// 14 and 5, so "E5".
std::string Hex(const std::string& text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char byte : text) {
    hex += digits[byte >> 4];
    hex += digits[byte & 15];
  }
  return hex;
}

const std::string kPrefix = "orvane.printers.T4410.";

class SettingsTest : public SecurityPaneTest {
 protected:
  // Turns on each feature before typing into its fields. The values differ from one another, so a
  // setting stored under the wrong key shows up, and the user name mixes Japanese and ASCII to
  // exercise multi-byte text.
  void FillEverything() const {
    SecurePrintOn();
    Type(c().jobKeyField, "J0b~Key!");
    PrivateUserOn();
    Type(c().userNameField, "山田 Hanako");
    Type(c().userKeyField, "Secret99");
    AccountTrackOn();
    Type(c().sectionNameField, "SALES7");
    Type(c().sectionKeyField, "K3y5");
  }
};

TEST_F(SettingsTest, SavesNamesAsHexAndSecretsAsEnvelopes) {
  FillEverything();
  ASSERT_EQ(SaveToTicket(), noErr);
  EXPECT_EQ(Setting("PrintModeT4410"), "Hold");
  EXPECT_EQ(Setting("VQSecurePrintT4410"), "True");
  EXPECT_EQ(Setting("VQAuthenticationT4410"), "True");
  EXPECT_EQ(Setting("VQSectionManagementT4410"), "True");
  EXPECT_EQ(Setting(kPrefix + "userType"), "private");
  EXPECT_EQ(Setting(kPrefix + "userName"), Hex("山田 Hanako"));
  EXPECT_EQ(Setting(kPrefix + "sectionName"), Hex("SALES7"));
  // Secrets are compared after opening, so the test does not depend on the exact text of an
  // envelope.
  EXPECT_EQ(Opened(Setting(kPrefix + "secureKey")), "J0b~Key!");
  EXPECT_EQ(Opened(Setting(kPrefix + "userKey")), "Secret99");
  EXPECT_EQ(Opened(Setting(kPrefix + "sectionKey")), "K3y5");
  // The fixture does not set the login name, so the test checks only that one was stored.
  EXPECT_NE(Setting(kPrefix + "loginName"), "(none)");
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(SettingsTest, APublicUserWritesNoNameOrPassword) {
  // No user type is chosen here, so the test also shows that public is the type a new pane starts
  // with.
  Tick(c().authCheck);
  ASSERT_EQ(SaveToTicket(), noErr);
  EXPECT_EQ(Setting(kPrefix + "userType"), "public");
  EXPECT_EQ(Setting(kPrefix + "userName"), "(none)");
  EXPECT_EQ(Setting(kPrefix + "userKey"), "(none)");
}

TEST_F(SettingsTest, SavingSwitchesOffFeaturesWithEmptyRequiredFieldsInOneAlert) {
  SecurePrintOn();
  PrivateUserOn();
  ASSERT_EQ(SaveToTicket(), noErr);
  // Must be an ASSERT: indexing an empty list below would be undefined. The size of 1 also proves
  // that both reasons share one alert, joined by a newline.
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0],
            "Secure Print has been turned off because the Job Key is empty.\n"
            "User Authentication has been turned off because the User Name is empty.");
  EXPECT_EQ(GetControlValue(c().securePrintCheck), 0);
  // Item 1 is Normal. SecurePrintOn had chosen Hold, so the save has to reset the pop-up as well
  // as the check box.
  EXPECT_EQ(GetControlValue(c().printModePopup), 1);
  EXPECT_EQ(GetControlValue(c().authCheck), 0);
  EXPECT_EQ(Setting("VQSecurePrintT4410"), "False");
  EXPECT_EQ(Setting("PrintModeT4410"), "Normal");
  EXPECT_EQ(Setting(kPrefix + "secureKey"), "(none)");
  // The private user was chosen, yet the stored type falls back to public once authentication is
  // off.
  EXPECT_EQ(Setting(kPrefix + "userType"), "public");
}

TEST_F(SettingsTest, AClearedSecretDoesNotTravelWithTheNextJob) {
  FillEverything();
  ASSERT_EQ(SaveToTicket(), noErr);
  // Makes sure that the first save stored a password; otherwise the "(none)" below would prove
  // nothing.
  ASSERT_NE(Setting(kPrefix + "userKey"), "(none)");
  ASSERT_EQ(toolkit::SelectAllText(c().userKeyField), noErr);
  ASSERT_EQ(toolkit::FocusField(c().userKeyField), noErr);
  // Selected again after the focus moved, because Backspace deletes what is selected at the key
  // press. Without a selection it would take off a single character and leave a password to be
  // stored.
  ASSERT_EQ(toolkit::SelectAllText(c().userKeyField), noErr);
  ASSERT_EQ(toolkit::PressKey(window(), kBackspaceCharCode), noErr);
  ASSERT_EQ(SaveToTicket(), noErr);
  EXPECT_EQ(Setting(kPrefix + "userKey"), "(none)");
  // A feature switched off keeps its earlier values; the filter ignores them.
  Tick(c().sectionCheck);
  ASSERT_EQ(SaveToTicket(), noErr);
  EXPECT_EQ(Setting(kPrefix + "sectionName"), Hex("SALES7"));
}

TEST_F(SettingsTest, LoadsBackIntoTheFieldsOfANewDialog) {
  FillEverything();
  ASSERT_EQ(SaveToTicket(), noErr);
  // The second dialog has settings of its own, so what its fields show later can come only from
  // the entries copied below.
  pane_e2e::Dialog other(pane_e2e::ProjectPPD());
  pane_e2e::Pane& pane = other.Add("SecurityPDE");
  ASSERT_EQ(pane.initStatus, noErr);
  CFDictionaryRef saved = dialog_.SettingsDict();
  const CFIndex count = CFDictionaryGetCount(saved);
  // CFDictionaryGetKeysAndValues fills both arrays without checking their size, so they must hold
  // count entries.
  std::vector<const void*> keys(static_cast<size_t>(count));
  std::vector<const void*> values(static_cast<size_t>(count));
  CFDictionaryGetKeysAndValues(saved, keys.data(), values.data());
  for (CFIndex i = 0; i < count; ++i) {
    // The two arrays run in parallel: keys[i] belongs to values[i]. Setting a key that the new
    // dialog already has replaces its value.
    CFDictionarySetValue(other.SettingsDict(), keys[static_cast<size_t>(i)],
                         values[static_cast<size_t>(i)]);
  }
  // The copying changed only the dictionary; this call is what moves the values into the controls.
  ASSERT_EQ(pane.Sync(other.session(), kVQSyncTicketToPane), noErr);
  const _MyCustomContextBlock& loaded = *pane.context->custom;
  EXPECT_EQ(Text(loaded.jobKeyField), "J0b~Key!");
  EXPECT_EQ(Text(loaded.userNameField), "山田 Hanako");
  EXPECT_EQ(Text(loaded.userKeyField), "Secret99");
  EXPECT_EQ(Text(loaded.sectionNameField), "SALES7");
  EXPECT_EQ(Text(loaded.sectionKeyField), "K3y5");
  EXPECT_EQ(GetControlValue(loaded.userTypeRadio), 2);
  EXPECT_EQ(GetControlValue(loaded.securePrintCheck), 1);
  // Loading must also bring the controls into the state that the loaded check boxes call for, not
  // just fill in the text.
  EXPECT_TRUE(IsControlEnabled(loaded.userNameField));
  EXPECT_TRUE(IsControlEnabled(loaded.jobKeyField));
}

TEST_F(SettingsTest, APublicUserTypeLoadedLeavesThePrivateUserChosen) {
  PrivateUserOn();
  Type(c().userNameField, "bob");
  // Stored directly, with no save before it, so "bob" exists only in the field and userName has no
  // stored value.
  dialog_.Store(kPrefix + "userType", "public");
  ASSERT_EQ(pane_.Sync(dialog_.session(), kVQSyncTicketToPane), noErr);
  EXPECT_EQ(GetControlValue(c().userTypeRadio), 2);
  // Fields with no stored value are emptied on load.
  EXPECT_EQ(Text(c().userNameField), "");
}

// The two values fail at different steps: the first is no envelope at all, while "FF" is good hex
// for the single byte 0xFF, which cannot occur in UTF-8. The load as a whole still succeeds.
TEST_F(SettingsTest, AnUndecodableValueLeavesItsFieldEmpty) {
  dialog_.Store(kPrefix + "secureKey", "NOT-AN-ENVELOPE");
  dialog_.Store(kPrefix + "userName", "FF");  // not UTF-8
  ASSERT_EQ(pane_.Sync(dialog_.session(), kVQSyncTicketToPane), noErr);
  EXPECT_EQ(Text(c().jobKeyField), "");
  EXPECT_EQ(Text(c().userNameField), "");
}

}  // namespace
}  // namespace vq::security_test
