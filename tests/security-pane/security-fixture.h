// The Security pane from its real bundle in a dialog window on the project's PPD, with the
// user's actions on it and a look at its record and the alerts it raised.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "security-pane/security-record.h"
#include "tests/pane-framework/bundle-harness.h"

namespace vq::security_test {

class SecurityPaneTest : public ::testing::Test {
 protected:
  SecurityPaneTest();
  ~SecurityPaneTest() override;

  _MyCustomContextBlock& c() const { return *pane_.context->custom; }
  WindowRef window() const { return dialog_.window(); }

  // Clicks: a print-mode item (1 Normal, 2 Spool, 3 Hold, 4 Hold and Print), a check box, a
  // user type (1 public, 2 private).
  void ChooseMode(SInt16 item) const;
  void Tick(ControlRef box) const;
  void ChooseUserType(SInt16 item) const;
  // Secure print on (print mode Hold first, as the PPD requires), authentication with the
  // private user, account track.
  void SecurePrintOn() const;
  void PrivateUserOn() const;
  void AccountTrackOn() const;

  // Focuses the field and types text as a keyboard does.
  void Type(ControlRef field, const std::string& text) const;
  // The field's real text (UTF-8).
  static std::string Text(ControlRef field);
  // Sets the field's text as a program does (no filtering).
  static void SetText(ControlRef field, const std::string& text);

  // Presses Print; true when printing goes ahead.
  bool PressPrint() const;
  // Stores the pane in the print settings.
  OSStatus SaveToTicket() const;
  // The print settings' string under key, or "(none)".
  std::string Setting(const std::string& key) const;
  // The messages of the alerts run since the fixture started.
  static std::vector<std::string> Alerts();

  pane_e2e::Dialog dialog_{pane_e2e::ProjectPPD()};
  pane_e2e::Pane& pane_ = dialog_.Add("SecurityPDE");
};

// A text of n ASCII letters.
std::string Letters(size_t n);

}  // namespace vq::security_test
