// Events: handlers newest first, passing on with eventNotHandledErr, the default behaviour when
// every handler passes, the hit after the value changed, and event parameters.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/toolkit/toolkit-test-support.h"

namespace vq::toolkit::testing {
namespace {

// Tests pass the address of this constant with a count of 1, as a list of one event type.
constexpr EventTypeSpec kHit{kEventClassControl, kEventControlHit};

// What one test handler does and what it saw.
struct Probe {
  // The tests fill name, answer and calls by position, so these three have to stay first and in
  // this order.
  int name = 0;
  OSStatus answer = eventNotHandledErr;
  // Has to point to a list before the handler runs, because ProbeHandler uses it unchecked.
  std::vector<int>* calls = nullptr;
  ControlRef hit = nullptr;
  // A value the tests never expect, so a handler that was not called can't pass for one that saw 0
  // or 1.
  SInt16 valueAtHit = -100;
};

// Gets its probe through the data pointer given at installation, so the probe has to outlive every
// event sent. It notes its number first, then checks the event and returns the answer the test
// chose.
OSStatus ProbeHandler(EventHandlerCallRef, EventRef event, void* data) {
  auto* probe = static_cast<Probe*>(data);
  probe->calls->push_back(probe->name);
  EXPECT_EQ(GetEventClass(event), kEventClassControl);
  EXPECT_EQ(GetEventKind(event), kEventControlHit);
  EXPECT_EQ(GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr,
                              sizeof probe->hit, nullptr, &probe->hit),
            noErr);
  // Read while the event is being delivered: this is what tells a value changed before the hit
  // from one changed after it.
  probe->valueAtHit = GetControlValue(probe->hit);
  return probe->answer;
}

// A failed ASSERT leaves only this helper, not the test that called it. The type is a parameter by
// value, so the address passed on is good only during the call.
void Install(ControlRef control, Probe* probe, EventTypeSpec type = kHit) {
  ASSERT_EQ(InstallEventHandler(GetControlEventTarget(control), NewEventHandlerUPP(ProbeHandler), 1,
                                &type, probe, nullptr),
            noErr);
}

// All probes of a test write to the one list calls_, which is how the order between handlers can
// be seen.
class EventsTest : public ::testing::Test {
 protected:
  ScopedWindow window_ = LoadWindow("pane.nib", "Window");
  std::vector<int> calls_;
};

TEST_F(EventsTest, HandlersRunNewestFirstUntilOneConsumes) {
  ControlRef button = Control(window_.get(), 500);
  Probe first{1, eventNotHandledErr, &calls_};
  Probe second{2, noErr, &calls_};
  Probe third{3, eventNotHandledErr, &calls_};
  Install(button, &first);
  Install(button, &second);
  Install(button, &third);
  bool defaultAction = true;
  ASSERT_EQ(ClickPushButton(button, &defaultAction), noErr);
  // The third passes, the second answers noErr and ends the delivery, so the first is never
  // reached.
  EXPECT_EQ(calls_, (std::vector<int>{3, 2}));
  EXPECT_FALSE(defaultAction);
  EXPECT_EQ(third.hit, button);
}

TEST_F(EventsTest, DefaultBehaviourWhenEveryHandlerPasses) {
  ControlRef button = Control(window_.get(), 500);
  Probe first{1, eventNotHandledErr, &calls_};
  Probe second{2, eventNotHandledErr, &calls_};
  Install(button, &first);
  Install(button, &second);
  bool defaultAction = false;
  ASSERT_EQ(ClickPushButton(button, &defaultAction), noErr);
  EXPECT_EQ(calls_, (std::vector<int>{2, 1}));
  EXPECT_TRUE(defaultAction);

  // Any other answer than eventNotHandledErr consumes the event, an error too.
  Probe refusing{3, -9530, &calls_};
  Install(button, &refusing);
  ASSERT_EQ(ClickPushButton(button, &defaultAction), noErr);
  EXPECT_FALSE(defaultAction);
}

TEST_F(EventsTest, HitComesAfterTheValueChanged) {
  ControlRef popup = Control(window_.get(), 101);
  ControlRef box = Control(window_.get(), 104);
  Probe onPopup{1, eventNotHandledErr, &calls_};
  Probe onBox{2, eventNotHandledErr, &calls_};
  Install(popup, &onPopup);
  Install(box, &onBox);
  // Item 1 differs from the pop-up's starting value of 2, so reading 1 in the handler shows the
  // new value.
  ASSERT_EQ(ChoosePopupItem(popup, 1), noErr);
  ASSERT_EQ(TickCheckBox(box), noErr);
  EXPECT_EQ(calls_, (std::vector<int>{1, 2}));
  EXPECT_EQ(onPopup.valueAtHit, 1);
  EXPECT_EQ(onBox.valueAtHit, 1);
}

TEST_F(EventsTest, HandlersForOtherEventsAreNotCalled) {
  ControlRef box = Control(window_.get(), 104);
  Probe other{1, noErr, &calls_};
  // Same class, other kind. The probe would answer noErr and leave its number in the list if it
  // were called by mistake.
  Install(box, &other, EventTypeSpec{kEventClassControl, 7});
  ASSERT_EQ(TickCheckBox(box), noErr);
  EXPECT_TRUE(calls_.empty());
}

// A handler that installs another handler on the same control while the event is delivered.
OSStatus InstallingHandler(EventHandlerCallRef, EventRef event, void* data) {
  ControlRef control = nullptr;
  GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof control,
                    nullptr, &control);
  Install(control, static_cast<Probe*>(data));
  return eventNotHandledErr;
}

TEST_F(EventsTest, HandlerInstalledDuringDeliveryWaitsForTheNextEvent) {
  ControlRef box = Control(window_.get(), 104);
  Probe late{7, eventNotHandledErr, &calls_};
  ASSERT_EQ(
      InstallEventHandler(GetControlEventTarget(box), InstallingHandler, 1, &kHit, &late, nullptr),
      noErr);
  TickCheckBox(box);
  EXPECT_TRUE(calls_.empty());
  // By now the late handler is the newest, so it runs first and notes 7. InstallingHandler then
  // adds it a second time, but that copy waits for a third event, so the list holds a single 7.
  TickCheckBox(box);
  EXPECT_EQ(calls_, (std::vector<int>{7}));
}

TEST_F(EventsTest, HandlersTravelWithTheirControlIntoAnotherWindow) {
  ScopedWindow dialog;
  ControlRef pane = nullptr;
  WindowRef created = nullptr;
  ASSERT_EQ(CreateDialogWindow(&created, &pane), noErr);
  // The empty holder takes over the new window here, so it is disposed even if a later ASSERT ends
  // the test.
  dialog.reset(created);
  ControlRef box = Control(window_.get(), 104);
  Probe probe{1, eventNotHandledErr, &calls_};
  Install(box, &probe);
  ASSERT_EQ(EmbedControl(box, pane), noErr);
  // The old window goes before the tick, so a handler tied to the window instead of the control
  // would be lost.
  window_.reset();
  ASSERT_EQ(TickCheckBox(box), noErr);
  EXPECT_EQ(calls_, (std::vector<int>{1}));
}

// A handler that closes the window of the control it was sent.
OSStatus ClosingHandler(EventHandlerCallRef, EventRef event, void* data) {
  ControlRef control = nullptr;
  GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof control,
                    nullptr, &control);
  DisposeWindow(GetControlOwner(control));
  *static_cast<bool*>(data) = true;
  return eventNotHandledErr;
}

TEST_F(EventsTest, HandlerMayCloseTheWindowOfTheHitControl) {
  // The handler disposes the window, so the fixture gives up its ownership first.
  WindowRef window = window_.release();
  ControlRef button = Control(window, 500);
  bool older = false;
  bool closed = false;
  ASSERT_EQ(
      InstallEventHandler(GetControlEventTarget(button), ClosingHandler, 1, &kHit, &older, nullptr),
      noErr);
  // Installed last and so called first. It passes the event on, yet the older handler must not
  // run.
  ASSERT_EQ(InstallEventHandler(GetControlEventTarget(button), ClosingHandler, 1, &kHit, &closed,
                                nullptr),
            noErr);
  bool printing = true;
  ASSERT_EQ(PressPrint(window, &printing), noErr);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(older);  // the older handler went with its control
  // Starts true, so false has to be written by PressPrint: although the handler passed, no default
  // behaviour follows once the window is closed.
  EXPECT_FALSE(printing);
  EXPECT_EQ(GetControlOwner(button), nullptr);
}

TEST_F(EventsTest, InstallRefusesMissingArguments) {
  EventTargetRef target = GetControlEventTarget(Control(window_.get(), 104));
  Probe probe{1, noErr, &calls_};
  EventHandlerRef installed = nullptr;
  // Each call leaves out one argument and keeps the others good. The full call at the end succeeds
  // with the same values, so every refusal comes from the missing one.
  EXPECT_EQ(InstallEventHandler(nullptr, ProbeHandler, 1, &kHit, &probe, &installed), paramErr);
  EXPECT_EQ(InstallEventHandler(target, nullptr, 1, &kHit, &probe, &installed), paramErr);
  EXPECT_EQ(InstallEventHandler(target, ProbeHandler, 0, &kHit, &probe, &installed), paramErr);
  EXPECT_EQ(InstallEventHandler(target, ProbeHandler, 1, nullptr, &probe, &installed), paramErr);
  EXPECT_EQ(installed, nullptr);
  EXPECT_EQ(InstallEventHandler(target, ProbeHandler, 1, &kHit, &probe, &installed), noErr);
  EXPECT_NE(installed, nullptr);
}

// Checks the parameter calls on the hit event it is given.
OSStatus ParameterHandler(EventHandlerCallRef, EventRef event, void* data) {
  auto* checked = static_cast<bool*>(data);
  ControlRef control = nullptr;
  EventParamType type = 0;
  ByteCount size = 0;
  // No buffer and a size of 0 make this a question: the wildcard accepts any type, and the real
  // type and size come back.
  EXPECT_EQ(
      GetEventParameter(event, kEventParamDirectObject, typeWildCard, &type, 0, &size, nullptr),
      noErr);
  EXPECT_EQ(type, typeControlRef);
  EXPECT_EQ(size, sizeof(ControlRef));
  // A buffer too small for a control reference gets nothing.
  UInt32 small = 0xABCD;
  EXPECT_EQ(GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof small,
                              nullptr, &small),
            errDataSizeMismatch);
  EXPECT_EQ(small, 0xABCDU);
  // The parameter exists, but under another type; that counts as not found and is not converted.
  EXPECT_EQ(GetEventParameter(event, kEventParamDirectObject, VQFourCharCode("TEXT"), nullptr,
                              sizeof control, nullptr, &control),
            eventParameterNotFoundErr);
  // Has to come before the SetEventParameter call below, which adds this very parameter.
  EXPECT_EQ(GetEventParameter(event, VQFourCharCode("cprt"), typeWildCard, nullptr, sizeof control,
                              nullptr, &control),
            eventParameterNotFoundErr);
  SInt16 part = 11;
  EXPECT_EQ(
      SetEventParameter(event, VQFourCharCode("cprt"), VQFourCharCode("cprt"), sizeof part, &part),
      noErr);
  SInt16 read = 0;
  EXPECT_EQ(GetEventParameter(event, VQFourCharCode("cprt"), VQFourCharCode("cprt"), nullptr,
                              sizeof read, nullptr, &read),
            noErr);
  EXPECT_EQ(read, 11);
  EXPECT_EQ(GetEventParameter(nullptr, VQFourCharCode("cprt"), typeWildCard, nullptr, 0, nullptr,
                              nullptr),
            paramErr);
  *checked = true;
  return eventNotHandledErr;
}

TEST_F(EventsTest, EventParameters) {
  ControlRef box = Control(window_.get(), 104);
  // The checks sit inside the handler, so without this flag a handler that was never called would
  // let the test pass.
  bool checked = false;
  ASSERT_EQ(InstallEventHandler(GetControlEventTarget(box), ParameterHandler, 1, &kHit, &checked,
                                nullptr),
            noErr);
  TickCheckBox(box);
  EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace vq::toolkit::testing
