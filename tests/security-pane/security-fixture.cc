// The Security pane fixture: user actions and read-backs over the toolkit's user side.
#include "tests/security-pane/security-fixture.h"

#include <cstdlib>

#include "platform/cf/cf.h"
#include "platform/toolkit/toolkit.h"

namespace vq::security_test {

namespace {

// The preferences store's writability test must not touch the machine's own file.
const bool kPreferencesRedirected = [] {
  // Runs while this file's variables are initialised, outside any test body. The last argument, 1,
  // makes setenv replace a value inherited from the environment.
  setenv("VQ_T4410_PREFERENCES", (::testing::TempDir() + "/vq-security-test-prefs.plist").c_str(),
         1);
  return true;
}();

}  // namespace

// The dialog and the pane are member initialisers, so both exist before this body runs and an
// alert raised while they were built is dropped here.
SecurityPaneTest::SecurityPaneTest() {
  EXPECT_TRUE(kPreferencesRedirected);
  EXPECT_EQ(pane_.initStatus, noErr);
  toolkit::ClearAlertLog();
}

SecurityPaneTest::~SecurityPaneTest() {
  toolkit::ClearAlertLog();
  // Puts the script back so that a test which chose another one does not pass it on to the next.
  VQSetSystemScript(smRoman);
}

// A failed ASSERT in this and the other void helpers returns from the helper alone; the calling
// test goes on.
void SecurityPaneTest::ChooseMode(SInt16 item) const {
  ASSERT_EQ(toolkit::ChoosePopupItem(c().printModePopup, static_cast<MenuItemIndex>(item)), noErr);
}

// A click toggles the box: SettingsTest ticks sectionCheck a second time to switch account track
// off.
void SecurityPaneTest::Tick(ControlRef box) const {
  ASSERT_EQ(toolkit::TickCheckBox(box), noErr);
}

void SecurityPaneTest::ChooseUserType(SInt16 item) const {
  ASSERT_EQ(toolkit::ChooseRadioItem(c().userTypeRadio, static_cast<MenuItemIndex>(item)), noErr);
}

void SecurityPaneTest::SecurePrintOn() const {
  ChooseMode(3);
  Tick(c().securePrintCheck);
}

void SecurityPaneTest::PrivateUserOn() const {
  Tick(c().authCheck);
  ChooseUserType(2);
}

void SecurityPaneTest::AccountTrackOn() const {
  Tick(c().sectionCheck);
}

void SecurityPaneTest::Type(ControlRef field, const std::string& text) const {
  // TypeText is given the window, not the field, so the focus decides where the text lands.
  ASSERT_EQ(toolkit::FocusField(field), noErr);
  ASSERT_EQ(toolkit::TypeText(window(), text), noErr);
}

std::string SecurityPaneTest::Text(ControlRef field) {
  return toolkit::FieldText(field);
}

void SecurityPaneTest::SetText(ControlRef field, const std::string& text) {
  vq::ScopedCF<CFStringRef> string(
      CFStringCreateWithCString(kCFAllocatorDefault, text.c_str(), kCFStringEncodingUTF8));
  // The control takes the address of the reference and the size of a pointer, not the characters.
  CFStringRef data = string.get();
  ASSERT_EQ(SetControlData(field, 0, kControlEditTextCFStringTag, sizeof data, &data), noErr);
}

bool SecurityPaneTest::PressPrint() const {
  bool printing = false;
  EXPECT_EQ(toolkit::PressPrint(window(), &printing), noErr);
  return printing;
}

OSStatus SecurityPaneTest::SaveToTicket() const {
  return pane_.Sync(dialog_.session(), kVQSyncPaneToTicket);
}

std::string SecurityPaneTest::Setting(const std::string& key) const {
  vq::ScopedCF<CFStringRef> name(
      CFStringCreateWithCString(kCFAllocatorDefault, key.c_str(), kCFStringEncodingUTF8));
  const void* value = CFDictionaryGetValue(dialog_.SettingsDict(), name.get());
  // A value of another type, such as a number, reads the same as a missing key.
  if (!value || CFGetTypeID(value) != CFStringGetTypeID()) return "(none)";
  char buffer[1024];
  // A string that does not fit in the buffer with its terminator gives "?", which stays distinct
  // from "(none)".
  return CFStringGetCString(static_cast<CFStringRef>(value), buffer, sizeof buffer,
                            kCFStringEncodingUTF8)
             ? buffer
             : "?";
}

std::vector<std::string> SecurityPaneTest::Alerts() {
  std::vector<std::string> messages;
  for (const toolkit::AlertRecord& alert : toolkit::AlertLog()) messages.push_back(alert.message);
  return messages;
}

std::string Letters(size_t n) {
  std::string text;
  // Letters(28) is the alphabet followed by "ab", so a shortened or shifted text shows where it
  // was cut.
  for (size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

}  // namespace vq::security_test
