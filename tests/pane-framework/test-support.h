// Helpers of the pane framework's tests: sessions on a test PPD, control rows built by hand
// around real toolkit controls, and small conversions.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "pane-framework/framework.h"
#include "platform/cf/cf.h"
#include "platform/ppd/unique-compiled-ppd.h"
#include "platform/printing/print-session.h"
#include "platform/toolkit/toolkit-owners.h"

namespace vq::pane_test {

// Paths of the test data (tests/pane-framework/data/...).
std::string DataPath(const std::string& name);

// A print session for a PPD with installed options, released at the end of the scope.
class TestSession {
 public:
  explicit TestSession(const std::string& ppdPath,
                       const std::map<std::string, std::string>& installed = {});
  ~TestSession();
  TestSession(const TestSession&) = delete;
  TestSession& operator=(const TestSession&) = delete;

  PMPrintSession get() const { return session_; }
  PMTicketRef Ticket(CFStringRef key) const;
  // The print-settings ticket's PPD dictionary.
  CFMutableDictionaryRef SettingsDict() const;

 private:
  PMPrintSession session_ = nullptr;
};

// The compiled PPD of a session, open for the scope.
class OpenPPD {
 public:
  explicit OpenPPD(PMPrintSession session);
  PPDContextViel get() const { return ppd_.get(); }
  SInt16 Main(const std::string& keyword) const;
  // The option index of keyword's choice named choice.
  UInt16 Option(const std::string& keyword, const std::string& choice) const;

 private:
  vq::ppd::UniqueCompiledPPD ppd_;
};

// A length-prefixed copy of text.
std::vector<unsigned char> Pascal(const std::string& text);
// UTF-8 text of a string (empty for null).
std::string Text(CFStringRef text);
// A new keyword-info array of three ASCII/UTF-8 texts.
CFArrayRef InfoArray(const std::string& main, const std::string& option, const std::string& name);

// Owns the controls of data/rows.nib: pop-ups 11 and 21 (labels 10, 20), check boxes 30, 40.
class RowControls {
 public:
  RowControls();
  ControlRef Control(SInt32 id) const;

 private:
  vq::toolkit::UniqueWindow window_;
};

// A control row built by hand: the choices (option keyword, option index) of main keyword
// mainIndex, shown by a pop-up (with label) or a check box; current and default choice given
// as option indexes. The row owns its list; FreeRow releases it.
_PDECTRLTBL PopupRow(SInt16 mainIndex, const std::string& main,
                     const std::vector<std::pair<std::string, UInt16>>& choices, UInt16 current,
                     UInt16 defaultOption, ControlRef popup, ControlRef label);
_PDECTRLTBL CheckBoxRow(SInt16 mainIndex, const std::string& main,
                        const std::vector<std::pair<std::string, UInt16>>& choices, UInt16 current,
                        UInt16 defaultOption, ControlRef checkBox);
// A source row without controls (other-table style).
_PDECTRLTBL SourceRow(SInt16 mainIndex, UInt16 current, UInt16 defaultOption);
void FreeRow(_PDECTRLTBL& row);

// The enabled state of pop-up items 1..count.
std::vector<bool> ItemsEnabled(const _PDECTRLTBL& row);

// Names parameterised cases after their name field.
struct CaseName {
  template <typename T>
  std::string operator()(const testing::TestParamInfo<T>& param) const {
    return param.param.name;
  }
};

// A constraint list of the given entries (free with VQFreeConstraintList).
UIConstraintList* MakeConstraints(const std::vector<UIConstraintEntry>& entries);

}  // namespace vq::pane_test
