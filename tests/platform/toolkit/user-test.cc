// The user's side: the dialog window, actions through the click path, the Print button, and
// the window described as text and JSON (compared with the expected files under data/).
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/platform/toolkit/toolkit-test-support.h"
#include "tests/support/file-text.h"

namespace vq::toolkit::testing {
namespace {

// Counts hits and answers as told.
struct Counter {
  // Each handler gets its own counter, so a test can tell which of several handlers on one control
  // ran.
  int hits = 0;
  OSStatus answer = eventNotHandledErr;
};

// The hit is counted before the answer is given, so a handler that consumes the click counts it as
// well.
OSStatus CountingHandler(EventHandlerCallRef, EventRef, void* data) {
  auto* counter = static_cast<Counter*>(data);
  ++counter->hits;
  return counter->answer;
}

// The counter is used at each click and so must outlive the clicking.
void InstallCounter(ControlRef control, Counter* counter) {
  EventTypeSpec hit{kEventClassControl, kEventControlHit};
  ASSERT_EQ(InstallEventHandler(GetControlEventTarget(control), CountingHandler, 1, &hit, counter,
                                nullptr),
            noErr);
}

class UserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowRef dialog = nullptr;
    ASSERT_EQ(CreateDialogWindow(&dialog, &pane_), noErr);
    // Hands the window to the fixture, which disposes of it at the end of the test.
    dialog_.reset(dialog);
    // Move the test pane's controls into the dialog's user pane, as a pane does.
    for (SInt32 number : {100, 101, 104, 402, 407, 450}) {
      // Looked up in the loaded window but from here on found through the dialog. Controls 404 and
      // 451 are not in the list, yet later tests find them in the dialog: they sit inside listed
      // controls and move along with them.
      ASSERT_EQ(EmbedControl(Control(nib_.get(), number), pane_), noErr);
    }
  }

  ScopedWindow nib_ = LoadWindow("pane.nib", "Window");
  ScopedWindow dialog_;
  ControlRef pane_ = nullptr;
};

TEST_F(UserTest, DialogWindowHasAUserPaneAndADefaultPrintButton) {
  ControlID paneID{kDialogSignature, kFirstUserPaneID};
  ControlRef pane = nullptr;
  ASSERT_EQ(GetControlByID(dialog_.get(), &paneID, &pane), noErr);
  EXPECT_EQ(pane, pane_);
  Rect bounds{};
  GetControlBounds(pane, &bounds);
  EXPECT_EQ(bounds.bottom - bounds.top, 590);
  EXPECT_EQ(bounds.right - bounds.left, 560);
  ControlRef button = nullptr;
  ASSERT_EQ(GetWindowDefaultButton(dialog_.get(), &button), noErr);
  ControlID id{};
  GetControlID(button, &id);
  EXPECT_EQ(id.signature, kDialogSignature);
  EXPECT_EQ(id.id, kPrintButtonID);
  EXPECT_EQ(TextOf(button), "Print");
  EXPECT_EQ(GetControlOwner(pane_), dialog_.get());
}

TEST_F(UserTest, PrintGoesAheadUnlessAHandlerConsumesTheClick) {
  ControlRef button = nullptr;
  GetWindowDefaultButton(dialog_.get(), &button);
  // Starts as false, so the first check proves that PressPrint sets it.
  bool printing = false;
  ASSERT_EQ(PressPrint(dialog_.get(), &printing), noErr);
  EXPECT_TRUE(printing);

  Counter passing;
  Counter refusing{0, -9530};
  InstallCounter(button, &passing);
  ASSERT_EQ(PressPrint(dialog_.get(), &printing), noErr);
  EXPECT_TRUE(printing);
  InstallCounter(button, &refusing);
  // The refusal shows only in the flag. The press itself reports noErr, even though the handler
  // answered with an error.
  ASSERT_EQ(PressPrint(dialog_.get(), &printing), noErr);
  EXPECT_FALSE(printing);
  EXPECT_EQ(passing.hits, 1);  // the newer handler consumed the second press
  EXPECT_EQ(refusing.hits, 1);

  // A window without a default button has no Print to press.
  ScopedWindow other = LoadWindow("pane.nib", "Other");
  EXPECT_EQ(PressPrint(other.get(), &printing), errUnknownControl);
}

TEST_F(UserTest, ActionsChangeTheValueAndSendOneHit) {
  ControlRef popup = Control(dialog_.get(), 101);
  ControlRef box = Control(dialog_.get(), 104);
  ControlRef radio = Control(dialog_.get(), 407);
  Counter popupHits, boxHits, radioHits;
  InstallCounter(popup, &popupHits);
  InstallCounter(box, &boxHits);
  InstallCounter(radio, &radioHits);

  ASSERT_EQ(ChoosePopupItem(popup, 1), noErr);
  EXPECT_EQ(GetControlValue(popup), 1);
  ASSERT_EQ(ChoosePopupItem(popup, 1), noErr);  // choosing the shown item is a hit too
  EXPECT_EQ(popupHits.hits, 2);

  ASSERT_EQ(TickCheckBox(box), noErr);
  EXPECT_EQ(GetControlValue(box), 1);
  // A tick toggles: the first sets 1, the second goes back to 0, and each sends one hit.
  ASSERT_EQ(TickCheckBox(box), noErr);
  EXPECT_EQ(GetControlValue(box), 0);
  EXPECT_EQ(boxHits.hits, 2);

  ASSERT_EQ(ChooseRadioItem(radio, 2), noErr);
  EXPECT_EQ(GetControlValue(radio), 2);
  EXPECT_EQ(radioHits.hits, 1);
}

struct RefusedCase {
  const char* what;
  SInt32 control;
  // A plain function pointer, so the item number is written into each lambda rather than stored in
  // the case.
  OSStatus (*act)(ControlRef);
  OSStatus status;
};

class RefusedActionTest : public UserTest, public ::testing::WithParamInterface<RefusedCase> {};

// A user cannot reach what is hidden or disabled, or choose what does not exist: nothing
// changes and no handler runs.
TEST_P(RefusedActionTest, ChangesNothing) {
  ControlRef control = Control(dialog_.get(), GetParam().control);
  // Done for every case, though only the first depends on it; the others fail for reasons of their
  // own.
  DisableMenuItem(GetControlPopupMenuHandle(Control(dialog_.get(), 101)), 1);
  Counter hits;
  InstallCounter(control, &hits);
  // Read after the setup, so only the refused action could make a difference.
  SInt16 before = GetControlValue(control);
  EXPECT_EQ(GetParam().act(control), GetParam().status);
  EXPECT_EQ(GetControlValue(control), before);
  EXPECT_EQ(hits.hits, 0);
}

// Three kinds of refusal are kept apart. An item or control that exists but can't be reached gives
// errControlHiddenOrDisabled. An item number past the end, 4 in a menu of three or 3 in a group of
// two, gives menuItemNotFoundErr. An action that does not suit the control gives paramErr.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedActionTest,
    ::testing::Values(
        RefusedCase{"disabled_item", 101, [](ControlRef c) { return ChoosePopupItem(c, 1); },
                    errControlHiddenOrDisabled},
        RefusedCase{"item_disabled_in_description", 101,
                    [](ControlRef c) { return ChoosePopupItem(c, 3); }, errControlHiddenOrDisabled},
        RefusedCase{"item_past_the_end", 101, [](ControlRef c) { return ChoosePopupItem(c, 4); },
                    menuItemNotFoundErr},
        RefusedCase{"radio_item_past_the_end", 407,
                    [](ControlRef c) { return ChooseRadioItem(c, 3); }, menuItemNotFoundErr},
        RefusedCase{"inside_hidden_disabled_pane", 451, TickCheckBox, errControlHiddenOrDisabled},
        RefusedCase{"wrong_kind", 104, [](ControlRef c) { return ChoosePopupItem(c, 1); },
                    paramErr},
        RefusedCase{"label", 100, TickCheckBox, paramErr}),
    [](const ::testing::TestParamInfo<RefusedCase>& param) { return param.param.what; });

TEST_F(UserTest, DisabledOrHiddenControlsCannotBeClicked) {
  ControlRef box = Control(dialog_.get(), 104);
  // The box itself stays enabled; disabling the pane around it is enough to put it out of reach.
  ASSERT_EQ(DisableControl(pane_), noErr);
  EXPECT_EQ(TickCheckBox(box), errControlHiddenOrDisabled);
  ASSERT_EQ(EnableControl(pane_), noErr);
  ASSERT_EQ(SetControlVisibility(box, false, false), noErr);
  EXPECT_EQ(TickCheckBox(box), errControlHiddenOrDisabled);
  ASSERT_EQ(SetControlVisibility(box, true, false), noErr);
  // Shown again inside an enabled pane, the box takes clicks, so neither refusal left a lasting
  // mark.
  EXPECT_EQ(TickCheckBox(box), noErr);
}

TEST_F(UserTest, FurtherUserPanesStartHidden) {
  ControlRef second = nullptr;
  ASSERT_EQ(AddDialogUserPane(dialog_.get(), kFirstUserPaneID + 1, &second), noErr);
  ControlRef box = Control(dialog_.get(), 104);
  // Moves the box out of the first pane. It is visible in itself, but its new parent is hidden, so
  // the click is refused until the pane is shown.
  ASSERT_EQ(EmbedControl(box, second), noErr);
  EXPECT_EQ(TickCheckBox(box), errControlHiddenOrDisabled);
  SetControlVisibility(second, true, false);
  EXPECT_EQ(TickCheckBox(box), noErr);
}

TEST_F(UserTest, InspectingThePaneAsAPersonSeesIt) {
  std::vector<SInt32> numbers;
  for (ControlRef control : EmbeddedControls(pane_)) {
    ControlID id{};
    GetControlID(control, &id);
    numbers.push_back(id.id);
  }
  // The controls are listed in the order they were embedded, and only the direct children: those
  // nested deeper, such as 404 and 451, are missing.
  EXPECT_EQ(numbers, (std::vector<SInt32>{100, 101, 104, 402, 407, 450}));
  EXPECT_EQ(KindOfControl(Control(dialog_.get(), 101)), VQControlKind::kPopupButton);
  EXPECT_EQ(KindOfControl(Control(dialog_.get(), 407)), VQControlKind::kRadioGroup);
  EXPECT_EQ(ShownText(Control(dialog_.get(), 100)), "Media Type:");
  EXPECT_EQ(ShownText(Control(dialog_.get(), 404)), "***");  // a password is never shown
  // The list counts from 0 while choosing counts from 1, so items[1] is the item chosen with
  // number 2.
  std::vector<ItemState> items = ControlItems(Control(dialog_.get(), 407));
  ASSERT_EQ(items.size(), 2U);
  EXPECT_EQ(items[1].text, "Private user");
  EXPECT_TRUE(items[1].enabled);
  MenuRef menu = GetControlPopupMenuHandle(Control(dialog_.get(), 101));
  EXPECT_EQ(MenuItemText(menu, 2), "Thick");
  // A number past the end gives an empty text here, where choosing the same item is an error.
  EXPECT_EQ(MenuItemText(menu, 4), "");
  EXPECT_TRUE(IsControlShown(Control(dialog_.get(), 104)));
  EXPECT_FALSE(IsControlShown(Control(dialog_.get(), 451)));
  EXPECT_TRUE(ControlItems(Control(dialog_.get(), 104)).empty());
}

// The contents of an expected-output file under data/; VQ_UPDATE_EXPECTED=1 rewrites it.
std::string Expected(const std::string& name, const std::string& actual) {
  std::string path = DataPath(name);
  if (const char* update = std::getenv("VQ_UPDATE_EXPECTED"); update && *update == '1') {
    vq::testsupport::WriteFile(path, actual);
  }
  return vq::testsupport::ReadFile(path).value_or("");
}

class DescribeTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    // A pane at work: relabelled, a choice disabled by a constraint, a reference value, the
    // group switched off, and the user's choices.
    ControlRef label = Control(dialog_.get(), 100);
    // The quotes are part of the label, so the JSON description has to escape them.
    CFStringRef text = CFSTR("Media \"Type\":");
    SetControlData(label, 0, kControlStaticTextCFStringTag, sizeof text, &text);
    ControlRef popup = Control(dialog_.get(), 101);
    // Item 1 is disabled before the choice below, which therefore takes item 2; choosing item 1
    // would be refused and leave the value as it was.
    DisableMenuItem(GetControlPopupMenuHandle(popup), 1);
    SetControlReference(popup, 12);
    DisableControl(Control(dialog_.get(), 402));
    ChoosePopupItem(popup, 2);
    TickCheckBox(Control(dialog_.get(), 104));
    ChooseRadioItem(Control(dialog_.get(), 407), 2);
  }
};

TEST_F(DescribeTest, AsText) {
  std::string text = DescribeWindow(dialog_.get());
  EXPECT_EQ(text, Expected("dialog.txt", text));
}

TEST_F(DescribeTest, AsJson) {
  std::string json = DescribeWindowJson(dialog_.get());
  // The newline is added on both sides so that the expected file can end with one, although the
  // description does not.
  EXPECT_EQ(json + "\n", Expected("dialog.json", json + "\n"));
  // A password is never shown.
  EXPECT_EQ(json.find("k\xC3\xA9y"), std::string::npos);
}

TEST_F(DescribeTest, DisposedWindow) {
  // The reference is kept past the window's end on purpose. Describing it gives an empty text, or
  // "null" so that the result is still valid JSON.
  WindowRef stale = dialog_.get();
  dialog_.reset();
  EXPECT_EQ(DescribeWindow(stale), "");
  EXPECT_EQ(DescribeWindowJson(stale), "null");
}

}  // namespace
}  // namespace vq::toolkit::testing
