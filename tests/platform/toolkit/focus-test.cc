// Keyboard focus: setting, clearing and reading it, Tab and Shift-Tab through the window's edit
// fields (disabled and hidden ones skipped), and the set-focus-part and deactivate events.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/platform/toolkit/toolkit-test-support.h"

namespace vq::toolkit::testing {
namespace {

// One control event a field received: the field, the kind and (set-focus-part) the part.
struct Received {
  ControlRef control;
  UInt32 kind;
  // Only set-focus-part events fill this in; for a deactivate event it keeps the placeholder that
  // Record starts with, so tests of that kind compare the control and the kind.
  ControlPartCode part;
  bool operator==(const Received& other) const {
    return control == other.control && kind == other.kind && part == other.part;
  }
};

// One recorder serves the handlers of all five controls, so events holds their calls in the order
// they came, across controls. answer is what each handler returns: eventNotHandledErr lets the
// toolkit carry on with its own handling, noErr claims the event.
struct Recorder {
  std::vector<Received> events;
  OSStatus answer = eventNotHandledErr;
};

// Copies what it needs out of the event at once and stores plain values, so the tests can compare
// the list after the event has gone. Each event is recorded before the answer is given, whatever
// that answer is.
OSStatus Record(EventHandlerCallRef, EventRef event, void* data) {
  auto* recorder = static_cast<Recorder*>(data);
  ControlRef control = nullptr;
  EXPECT_EQ(GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr,
                              sizeof control, nullptr, &control),
            noErr);
  // 99 is none of the parts the tests expect, so an event without a part cannot be mistaken for
  // one that carries kControlFocusNoPart.
  ControlPartCode part = 99;
  if (GetEventKind(event) == kEventControlSetFocusPart) {
    EXPECT_EQ(GetEventParameter(event, kEventParamControlPart, typeControlPartCode, nullptr,
                                sizeof part, nullptr, &part),
              noErr);
  }
  recorder->events.push_back({control, GetEventKind(event), part});
  return recorder->answer;
}

Received Focus(ControlRef control, ControlPartCode part) {
  return {control, kEventControlSetFocusPart, part};
}

// The test framework builds a new fixture for each test, so each one starts with a freshly loaded
// window, no focus and an empty recorder.
class FocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const EventTypeSpec kTypes[] = {{kEventClassControl, kEventControlSetFocusPart},
                                           {kEventClassControl, kEventControlDeactivate}};
    // The group gets no handler, so events sent to it do not show up in the recorder. The order
    // here need not match the order in which events arrive.
    for (ControlRef control : {name_, password_, free_, section_, button_}) {
      ASSERT_EQ(InstallEventHandler(GetControlEventTarget(control), NewEventHandlerUPP(Record), 2,
                                    kTypes, &recorder_, nullptr),
                noErr);
    }
  }
  ControlRef Focused() {
    // Starts from a non-null junk pointer, so a call that forgets to write its result cannot pass
    // for "no field has the focus".
    ControlRef control = reinterpret_cast<ControlRef>(1);
    EXPECT_EQ(GetKeyboardFocus(window_.get(), &control), noErr);
    return control;
  }
  // Moves the focus n times with Tab (or Shift-Tab) and lists where it went.
  std::vector<ControlRef> Tabs(int n, bool backwards) {
    std::vector<ControlRef> visited;
    for (int i = 0; i < n; ++i) {
      // The key goes to the focused field, so one must have the focus before the first press; with
      // none the result is errNoKeyboardFocus.
      EXPECT_EQ(PressKey(window_.get(), kTabCharCode, backwards ? UInt32{shiftKey} : UInt32{0}),
                noErr);
      visited.push_back(Focused());
    }
    return visited;
  }

  // Members are initialised in the order they are declared, so the window has to stay above the
  // controls that are looked up in it.
  ScopedWindow window_ = LoadWindow("fields.nib", "Fields");
  // Holds name_ and password_; disabling it takes both out of the Tab order at once, while free_
  // and section_ stay reachable.
  ControlRef group_ = Control(window_.get(), 10);
  ControlRef name_ = Control(window_.get(), 12);
  ControlRef password_ = Control(window_.get(), 13);
  ControlRef free_ = Control(window_.get(), 20);
  ControlRef button_ = Control(window_.get(), 21);
  ControlRef section_ = Control(window_.get(), 31);
  Recorder recorder_;
};

TEST_F(FocusTest, SetMovesAndClearSendTheirPartsToBothFields) {
  EXPECT_EQ(Focused(), nullptr);
  ASSERT_EQ(SetKeyboardFocus(window_.get(), name_, kControlEditTextPart), noErr);
  EXPECT_EQ(Focused(), name_);
  // Asking for no part still gives this field the focus. name_ hears that it lost the focus, and
  // free_ is then told with the same part as it gains it.
  ASSERT_EQ(SetKeyboardFocus(window_.get(), free_, kControlFocusNoPart), noErr);
  EXPECT_EQ(Focused(), free_);
  // The field that has the focus already: nothing happens.
  ASSERT_EQ(SetKeyboardFocus(window_.get(), free_, kControlEditTextPart), noErr);
  ASSERT_EQ(ClearKeyboardFocus(window_.get()), noErr);
  EXPECT_EQ(Focused(), nullptr);
  ASSERT_EQ(ClearKeyboardFocus(window_.get()), noErr);  // nobody to tell
  // Five calls leave four records: one for the first set, two for the move, none for the repeated
  // set, one for the clear and none for the second clear. The two equal records for free_ are its
  // gain and its loss.
  EXPECT_EQ(recorder_.events,
            (std::vector<Received>{
                Focus(name_, kControlEditTextPart), Focus(name_, kControlFocusNoPart),
                Focus(free_, kControlFocusNoPart), Focus(free_, kControlFocusNoPart)}));
}

TEST_F(FocusTest, OnlyVisibleEnabledEditFieldsOfTheWindowTakeTheFocus) {
  // Built from the same description, so number 12 exists here too; only its window differs, which
  // makes it a wrong argument (paramErr) and not a field that cannot take the focus.
  ScopedWindow other = LoadWindow("fields.nib", "Fields");
  EXPECT_EQ(SetKeyboardFocus(window_.get(), button_, 0), errCouldntSetFocus);
  EXPECT_EQ(SetKeyboardFocus(window_.get(), Control(other.get(), 12), 0), paramErr);
  EXPECT_EQ(SetKeyboardFocus(nullptr, name_, 0), paramErr);
  ASSERT_EQ(DisableControl(group_), noErr);  // the group disables the fields inside it
  EXPECT_EQ(SetKeyboardFocus(window_.get(), name_, 0), errCouldntSetFocus);
  EXPECT_EQ(FocusField(password_), errCouldntSetFocus);
  ASSERT_EQ(SetControlVisibility(free_, false, false), noErr);
  EXPECT_EQ(SetKeyboardFocus(window_.get(), free_, 0), errCouldntSetFocus);
  // FocusField answers paramErr for a push button, where SetKeyboardFocus above answered
  // errCouldntSetFocus for the same control.
  EXPECT_EQ(FocusField(button_), paramErr);
  EXPECT_EQ(Focused(), nullptr);
  // A refused request must leave no trace: neither a changed focus nor an event.
  EXPECT_TRUE(recorder_.events.empty());
  ControlRef none = nullptr;
  EXPECT_EQ(GetKeyboardFocus(window_.get(), nullptr), paramErr);
  EXPECT_EQ(GetKeyboardFocus(nullptr, &none), paramErr);
}

TEST_F(FocusTest, TabAndShiftTabFollowTheEmbeddingOrderAndWrap) {
  // Keys need a focused field; from nowhere the focus moves forwards to the first field.
  EXPECT_EQ(PressKey(window_.get(), kTabCharCode), errNoKeyboardFocus);
  ASSERT_EQ(AdvanceKeyboardFocus(window_.get()), noErr);
  EXPECT_EQ(Focused(), name_);
  // Four fields take part, so the fourth Tab from name_ comes back to name_. The backward run then
  // starts at the first field and wraps straight to section_.
  EXPECT_EQ(Tabs(4, false), (std::vector<ControlRef>{password_, free_, section_, name_}));
  EXPECT_EQ(Tabs(3, true), (std::vector<ControlRef>{section_, free_, password_}));
  ASSERT_EQ(ClearKeyboardFocus(window_.get()), noErr);
  ASSERT_EQ(ReverseKeyboardFocus(window_.get()), noErr);  // from nowhere backwards: the last
  EXPECT_EQ(Focused(), section_);
  ASSERT_EQ(AdvanceKeyboardFocus(window_.get()), noErr);
  EXPECT_EQ(Focused(), name_);
}

TEST_F(FocusTest, TabSkipsDisabledAndHiddenFields) {
  ASSERT_EQ(DisableControl(group_), noErr);
  ASSERT_EQ(AdvanceKeyboardFocus(window_.get()), noErr);
  EXPECT_EQ(Focused(), free_);
  // With name_ and password_ disabled through their group, two fields remain and the second Tab is
  // already back at free_.
  EXPECT_EQ(Tabs(2, false), (std::vector<ControlRef>{section_, free_}));
  ASSERT_EQ(DisableControl(section_), noErr);
  // The backward search passes the three disabled fields and comes round to the field it started
  // from, which keeps the focus without an error.
  EXPECT_EQ(Tabs(1, true), (std::vector<ControlRef>{free_}));  // the only one left
  ASSERT_EQ(EnableControl(group_), noErr);
  ASSERT_EQ(SetControlVisibility(password_, false, false), noErr);
  // section_ is still disabled and password_ is now hidden, so Tab alternates between name_ and
  // free_.
  EXPECT_EQ(Tabs(3, false), (std::vector<ControlRef>{name_, free_, name_}));
}

TEST_F(FocusTest, AFieldDisabledWhileFocusedTakesNoInputButTabLeavesIt) {
  ASSERT_EQ(SetKeyboardFocus(window_.get(), name_, kControlEditTextPart), noErr);
  // Disabling does not take the focus away: the input calls below report a disabled control, not
  // errNoKeyboardFocus.
  ASSERT_EQ(DisableControl(group_), noErr);
  EXPECT_EQ(PressKey(window_.get(), 'a'), errControlHiddenOrDisabled);
  EXPECT_EQ(TypeText(window_.get(), "b"), errControlHiddenOrDisabled);
  // Gives the paste something to insert, so its refusal comes from the field and not from an empty
  // clipboard.
  ASSERT_EQ(PutTextOnClipboard("c"), noErr);
  EXPECT_EQ(SendPasteCommand(window_.get()), errControlHiddenOrDisabled);
  EXPECT_EQ(CommitInlineInput(window_.get(), "d", smRoman, langEnglish),
            errControlHiddenOrDisabled);
  EXPECT_EQ(FieldText(name_), "Ann");
  // Tab gets through where 'a' was refused, and it passes password_ because the same group
  // disables it.
  EXPECT_EQ(Tabs(1, false), (std::vector<ControlRef>{free_}));
}

TEST_F(FocusTest, TabTellsBothFieldsItsDirection) {
  ASSERT_EQ(SetKeyboardFocus(window_.get(), password_, kControlEditTextPart), noErr);
  // Drops the record of the initial set, so the list below holds the two key presses alone.
  recorder_.events.clear();
  Tabs(1, false);
  Tabs(1, true);
  // The field being left is told before the one being entered, and both get the direction, not
  // kControlFocusNoPart or kControlEditTextPart.
  EXPECT_EQ(recorder_.events, (std::vector<Received>{
                                  Focus(password_, kControlFocusNextPart),
                                  Focus(free_, kControlFocusNextPart),
                                  Focus(free_, kControlFocusPrevPart),
                                  Focus(password_, kControlFocusPrevPart),
                              }));
}

TEST_F(FocusTest, TabSelectsTheWholeTextUnlessAHandlerTookTheEvent) {
  ASSERT_EQ(FocusField(name_), noErr);
  EXPECT_EQ(SelectionOf(name_).selStart, 3);  // a click puts the caret at the end
  Tabs(1, false);
  EXPECT_EQ(SelectionOf(password_).selStart, 0);
  EXPECT_EQ(SelectionOf(password_).selEnd, 6);
  // A caret at 1 is neither the end (3) nor a full selection (0 to 3), so finding it unchanged
  // shows that the toolkit left the selection alone.
  Select(name_, 1, 1);
  // From here the handlers claim each event, which suppresses the select-all; the focus itself
  // still moves to name_.
  recorder_.answer = noErr;  // the field handles its own focus change
  Tabs(1, true);
  EXPECT_EQ(Focused(), name_);
  EXPECT_EQ(SelectionOf(name_).selStart, 1);
  EXPECT_EQ(SelectionOf(name_).selEnd, 1);
}

TEST_F(FocusTest, FocusLeavesWithAFieldMovedToAnotherWindow) {
  ScopedWindow other = LoadWindow("fields.nib", "Fields");
  ASSERT_EQ(FocusField(free_), noErr);
  ASSERT_EQ(EmbedControl(free_, Control(other.get(), 30)), noErr);
  // The old window must let go of a field that now belongs to another one, or later keys would
  // reach a control it no longer holds.
  EXPECT_EQ(Focused(), nullptr);
  EXPECT_EQ(PressKey(window_.get(), 'a'), errNoKeyboardFocus);
}

TEST_F(FocusTest, DeactivateReachesEveryControl) {
  ASSERT_EQ(DeactivateWindow(window_.get()), noErr);
  std::vector<ControlRef> deactivated;
  for (const Received& event : recorder_.events) {
    EXPECT_EQ(event.kind, kEventControlDeactivate);
    deactivated.push_back(event.control);
  }
  // The button comes before section_, though SetUp installed their handlers the other way round,
  // so the order is that of the window and not of installation.
  EXPECT_EQ(deactivated, (std::vector<ControlRef>{name_, password_, free_, button_, section_}));
  EXPECT_EQ(DeactivateWindow(nullptr), paramErr);
}

}  // namespace
}  // namespace vq::toolkit::testing
