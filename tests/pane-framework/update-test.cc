// The pane refresh on a hand-built context: value repair, the enable-state pass, a context
// without constraints, refresh reasons, and reading other panes' choices from a ticket.
#include <gtest/gtest.h>

#include <vector>

#include "pane-framework/constraints.h"
#include "pane-framework/update.h"
#include "platform/printing/print-keys.h"
#include "platform/printing/print-ticket.h"
#include "platform/toolkit/control.h"
#include "tests/pane-framework/test-support.h"

namespace {

using namespace vq::pane_test;
using Items = std::vector<bool>;

constexpr SInt16 kStapleMain = 7;
constexpr SInt16 kMediaMain = 3;
constexpr SInt16 kCollateMain = 5;
const std::vector<std::pair<std::string, UInt16>> kStaple = {
    {"None", 20}, {"Left", 21}, {"Saddle", 22}};
const std::vector<std::pair<std::string, UInt16>> kMedia = {{"Plain", 10}, {"Thick", 11}};
const std::vector<std::pair<std::string, UInt16>> kCollate = {{"True", 41}, {"False", 40}};

// A context with one own row (Staple, a pop-up) and an other table shaped like the stub pane's:
// the Common rows, then Finishing, Image Layout and Security.
class UpdateTest : public testing::Test {
 protected:
  void SetUp() override {
    own_.push_back(PopupRow(kStapleMain, "Staple", kStaple, 20, 20, controls_.Control(11),
                            controls_.Control(10)));
    other_.resize(static_cast<std::size_t>(kVQCommonTableRows + kVQFinishTableRows +
                                           kVQImageTableRows + kVQSecurityTableRows));
    context_.ctrlTable = own_.data();
    context_.ctrlCount = static_cast<SInt32>(own_.size());
    context_.otherCtrlTable = other_.data();
    context_.otherCtrlCount = static_cast<SInt32>(other_.size());
  }
  void TearDown() override {
    for (auto& row : own_) FreeRow(row);
    for (auto& row : other_) FreeRow(row);
    if (context_.constraints != nullptr) VQFreeConstraintList(context_.constraints);
    if (ticket_ != 0) VQTicketRelease(ticket_);
  }
  _PDECTRLTBL& Staple() { return own_[0]; }
  SInt16 Value() { return GetControlValue(Staple().control); }
  void Constrain(const std::vector<UIConstraintEntry>& entries) {
    context_.constraints = MakeConstraints(entries);
  }
  // A ticket whose PPD dictionary holds the pairs, recorded as the last Sync's.
  void Ticket(const std::vector<std::pair<CFStringRef, CFStringRef>>& pairs) {
    VQTicketCreate(&ticket_);
    CFMutableDictionaryRef dict = nullptr;
    PMTicketGetPPDDict(ticket_, 0, 0, &dict);
    for (const auto& [key, value] : pairs) CFDictionarySetValue(dict, key, value);
    context_.printSettings = ticket_;
  }

  RowControls controls_;
  std::vector<_PDECTRLTBL> own_;
  std::vector<_PDECTRLTBL> other_;
  _MyContextBlock context_{};
  PMTicketRef ticket_ = 0;
};

TEST_F(UpdateTest, ANonDefaultSelectionThatBecameForbiddenReturnsToTheDefaultEvenIfDisabled) {
  Staple().fixedConstraint[0] = 1;  // the default None is unavailable too
  SetControlValue(Staple().control, 3);
  Staple().curOptionIndex = 22;
  other_[5] = SourceRow(kMediaMain, 11, 10);
  Constrain({{kMediaMain, 11, kStapleMain, 22}});
  EXPECT_EQ(Common_UpdateControls(&context_, VQUpdateUserChange), noErr);
  EXPECT_EQ(Value(), 1);
  EXPECT_EQ(Staple().curOptionIndex, 20);
  EXPECT_EQ(ItemsEnabled(Staple()), (Items{false, true, false}));
  // One enabled item left: the pop-up and its label are greyed out.
  EXPECT_FALSE(IsControlEnabled(Staple().control));
  EXPECT_FALSE(IsControlEnabled(Staple().labelControl));
}

TEST_F(UpdateTest, AForbiddenDefaultSelectionMovesToTheFirstEnabledItem) {
  Staple().defCtrlValue = 1;
  other_[5] = SourceRow(kMediaMain, 11, 10);
  Constrain({{kMediaMain, 11, kStapleMain, 20}});
  Common_UpdateControls(&context_, VQUpdateUserChange);
  EXPECT_EQ(Value(), 2);
  EXPECT_EQ(Staple().curOptionIndex, 21);
  EXPECT_TRUE(IsControlEnabled(Staple().control));
  EXPECT_TRUE(IsControlEnabled(Staple().labelControl));
}

TEST_F(UpdateTest, WithoutAConstraintListEverythingIsReEnabledAndOnlyFixedChoicesStayOff) {
  DisableControl(Staple().control);
  DisableControl(Staple().labelControl);
  Staple().fixedConstraint[2] = 1;
  EXPECT_EQ(Common_UpdateControls(&context_, VQUpdateUserChange), noErr);
  EXPECT_EQ(ItemsEnabled(Staple()), (Items{true, true, false}));
  EXPECT_TRUE(IsControlEnabled(Staple().control));
  EXPECT_TRUE(IsControlEnabled(Staple().labelControl));
}

TEST_F(UpdateTest, OnlyARefreshReadsTheOtherPanesAgain) {
  // Collate (Common row 1) stands at True; the ticket's standard setting says False, which
  // forbids every staple choice.
  other_[kVQOtherRowCollate] = PopupRow(kCollateMain, "Collate", kCollate, 41, 41,
                                        controls_.Control(21), controls_.Control(20));
  other_[kVQOtherRowCollate].control = nullptr;
  other_[kVQOtherRowCollate].labelControl = nullptr;
  other_[kVQOtherRowCollate].popupMenu = nullptr;
  Constrain({{kCollateMain, 40, kStapleMain, 0}});
  Ticket({});
  VQTicketSetItem(ticket_, kVQCopyCollateKey, kCFBooleanFalse);

  for (SInt32 flag : {0, 2}) {
    Common_UpdateControls(&context_, static_cast<VQUpdateFlag>(flag));
    EXPECT_EQ(other_[kVQOtherRowCollate].curOptionIndex, 41) << flag;
    EXPECT_EQ(ItemsEnabled(Staple()), (Items{true, true, true})) << flag;
  }
  Common_UpdateControls(&context_, VQUpdateRefresh);
  EXPECT_EQ(other_[kVQOtherRowCollate].curOptionIndex, 40);
  EXPECT_EQ(ItemsEnabled(Staple()), (Items{false, false, false}));
}

TEST_F(UpdateTest, OtherPanesChoicesComeFromTheTicketOrFromTheirDefaults) {
  // Media stands where Finishing's rows would in a real Setup pane; any rows serve here.
  _PDECTRLTBL rows[4] = {};
  rows[0] =
      PopupRow(kStapleMain, "Staple", kStaple, 0, 20, controls_.Control(11), controls_.Control(10));
  rows[1] = PopupRow(kMediaMain, "MediaType", kMedia, 0, 10, controls_.Control(21),
                     controls_.Control(20));
  rows[2] = PopupRow(kMediaMain, "MediaType", kMedia, 0, 10, controls_.Control(21),
                     controls_.Control(20));
  rows[2].fixedConstraint[0] = 1;  // the default is unavailable, and so is Thick
  rows[2].fixedConstraint[1] = 1;
  rows[3] = PopupRow(kMediaMain, "MediaType", kMedia, 11, 10, controls_.Control(21),
                     controls_.Control(20));
  _KEYTABLE_PPD table[5] = {};
  const char* keywords[4] = {"Staple", "MediaType", "Other", "Missing"};
  for (int r = 0; r < 4; ++r) {
    table[r].index = r;
    std::vector<unsigned char> keyword = Pascal(keywords[r]);
    std::copy(keyword.begin(), keyword.end(), table[r].keyword);
  }
  table[4].index = -1;
  Ticket({{CFSTR("Staple"), CFSTR("Saddle")}, {CFSTR("Missing"), CFSTR("Nothing")}});

  EXPECT_EQ(_MyGetOtherPDEDialogSetting(ticket_, rows, table, 0), noErr);
  EXPECT_EQ(rows[0].curOptionIndex, 22);  // from the ticket
  EXPECT_EQ(rows[1].curOptionIndex, 10);  // absent: the default
  EXPECT_EQ(rows[2].curOptionIndex, 11);  // default unavailable: the last unavailable choice
  EXPECT_EQ(rows[3].curOptionIndex, 0);   // a value naming no choice
  for (auto& row : rows) FreeRow(row);
}

}  // namespace
