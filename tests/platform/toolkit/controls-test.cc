// Controls: lookup, value ranges, effective enabled state, data items, enclosing controls,
// embedding across windows and calls on disposed controls.
#include <gtest/gtest.h>

#include <climits>

#include "tests/platform/toolkit/toolkit-test-support.h"

namespace vq::toolkit::testing {
namespace {

// Each test gets a new fixture object, and with it two freshly loaded windows of one nib.
// Disabling, moving or disposing controls in one test therefore can't reach the next.
class ControlsTest : public ::testing::Test {
 protected:
  ScopedWindow window_ = LoadWindow("pane.nib", "Window");
  ScopedWindow other_ = LoadWindow("pane.nib", "Other");
};

TEST_F(ControlsTest, FindsControlsByIdAtAnyDepth) {
  ControlRef field = Control(window_.get(), 404);
  ASSERT_NE(field, nullptr);
  ControlID id{};
  ASSERT_EQ(GetControlID(field, &id), noErr);
  EXPECT_EQ(id.signature, VQFourCharCode("vqts"));
  EXPECT_EQ(id.id, 404);
  EXPECT_EQ(GetControlOwner(field), window_.get());

  // Both halves of the ID have to match: the first case has the right signature with an unused
  // number, the second a number that exists under another signature.
  for (ControlID missing :
       {ControlID{VQFourCharCode("vqts"), 999}, ControlID{VQFourCharCode("vqfn"), 404}}) {
    // Starts as a real control, so the null check below shows that a failed lookup clears the
    // output and doesn't just leave it alone.
    ControlRef found = field;
    EXPECT_EQ(GetControlByID(window_.get(), &missing, &found), errUnknownControl);
    EXPECT_EQ(found, nullptr);
  }
}

// One row of the table: the number of the control, the value to set, and the value that should
// then be read back.
struct ValueCase {
  SInt32 control;
  SInt16 set;
  SInt16 expected;
};

class ControlValueTest : public ControlsTest, public ::testing::WithParamInterface<ValueCase> {};

// Values are pinned into the control's range; pop-ups and radio groups also keep 0 (no choice).
TEST_P(ControlValueTest, PinsValuesIntoTheRange) {
  ControlRef control = Control(window_.get(), GetParam().control);
  // The setter's outcome is seen only by reading the value back, so out-of-range input has to show
  // up as a pinned value.
  SetControlValue(control, GetParam().set);
  EXPECT_EQ(GetControlValue(control), GetParam().expected);
}

// The rows trace each range from both sides. Pop-up 101 runs from 1 to 3: 5 becomes 3 and -1
// becomes 1, yet 0 stays 0 although it lies below the minimum. Check box 104 runs from 0 to 1, so
// 2 becomes 1 and -3 becomes 0. Group 407 stops at 2, and label 100 reads 0 whatever is set.
INSTANTIATE_TEST_SUITE_P(Kinds, ControlValueTest,
                         ::testing::Values(ValueCase{101, 2, 2}, ValueCase{101, 5, 3},
                                           ValueCase{101, -1, 1}, ValueCase{101, 0, 0},
                                           ValueCase{104, 1, 1}, ValueCase{104, 2, 1},
                                           ValueCase{104, -3, 0}, ValueCase{407, 0, 0},
                                           ValueCase{407, 9, 2}, ValueCase{100, 4, 0}));

TEST_F(ControlsTest, RangeChangesPinTheValueButKeepNoChoice) {
  ControlRef popup = Control(window_.get(), 101);
  ASSERT_EQ(GetControlValue(popup), 2);
  // Narrowing the range pins the stored value at once: 2 becomes 1 with no call to
  // SetControlValue.
  SetControlMaximum(popup, 1);
  EXPECT_EQ(GetControlValue(popup), 1);

  // 0 means that nothing is chosen. It has to survive both range setters, although the new range
  // of 1 to 5 leaves it out.
  SetControlValue(popup, 0);
  SetControlMinimum(popup, 1);
  SetControlMaximum(popup, 5);
  EXPECT_EQ(GetControlValue(popup), 0);

  // An empty range (minimum above maximum) pins nothing.
  ControlRef box = Control(window_.get(), 104);
  // Only the minimum moves, so the range is now 5 to 1 and 7 is kept as set.
  SetControlMinimum(box, 5);
  SetControlValue(box, 7);
  EXPECT_EQ(GetControlValue(box), 7);
}

TEST_F(ControlsTest, EnabledOnlyWhenEveryEnclosingControlIs) {
  ControlRef group = Control(window_.get(), 402);
  ControlRef field = Control(window_.get(), 404);
  EXPECT_TRUE(IsControlEnabled(field));
  // Disabling the group must not overwrite the field's own state. That is why enabling the group
  // again is enough to bring the field back below.
  ASSERT_EQ(DisableControl(group), noErr);
  EXPECT_FALSE(IsControlEnabled(group));
  EXPECT_FALSE(IsControlEnabled(field));
  ASSERT_EQ(EnableControl(group), noErr);
  EXPECT_TRUE(IsControlEnabled(field));
  // The effect runs inwards only: a disabled field leaves its enclosing group enabled.
  ASSERT_EQ(DisableControl(field), noErr);
  EXPECT_FALSE(IsControlEnabled(field));
  EXPECT_TRUE(IsControlEnabled(group));

  // Written disabled in the description: the pane and what it encloses.
  EXPECT_FALSE(IsControlEnabled(Control(window_.get(), 450)));
  EXPECT_FALSE(IsControlEnabled(Control(window_.get(), 451)));
  EXPECT_FALSE(IsControlEnabled(nullptr));
}

TEST_F(ControlsTest, BoundsAndReferenceReadBackUnchanged) {
  ControlRef box = Control(window_.get(), 104);
  // Rect lists top, left, bottom, right. A negative top and the largest 16-bit right edge show
  // that bounds are neither clipped nor put in order.
  Rect bounds{-5, 7, 300, 32767};
  SetControlBounds(box, &bounds);
  Rect read{};
  // The getter returns the very pointer it was given, so callers can use the call as an
  // expression.
  EXPECT_EQ(GetControlBounds(box, &read), &read);
  EXPECT_EQ(read.top, -5);
  EXPECT_EQ(read.left, 7);
  EXPECT_EQ(read.bottom, 300);
  EXPECT_EQ(read.right, 32767);
  // The reference is an opaque 32-bit value of the program, so both ends of the range and negative
  // numbers have to come back unchanged.
  for (SInt32 reference : {INT32_MIN, -1, 0, 17, INT32_MAX}) {
    SetControlReference(box, reference);
    EXPECT_EQ(GetControlReference(box), reference);
  }
}

TEST_F(ControlsTest, TextDataItemOfLabelsAndCheckBoxes) {
  ControlRef label = Control(window_.get(), 100);
  ControlRef box = Control(window_.get(), 104);
  EXPECT_EQ(TextOf(label), "Media Type:");
  // The literal is split because a hex escape takes in every hex digit that follows: joined up,
  // the d of "dium" would become part of \xA9.
  CFStringRef text = CFStringCreateWithCString(nullptr,
                                               "M\xC3\xA9"
                                               "dium:",
                                               kCFStringEncodingUTF8);
  for (ControlRef control : {label, box}) {
    // The data item is the string reference itself, so the call takes the address of the variable
    // and the size of a reference, not the characters and their length.
    EXPECT_EQ(SetControlData(control, kControlEntireControl, kControlStaticTextCFStringTag,
                             sizeof text, &text),
              noErr);
    EXPECT_EQ(TextOf(control),
              "M\xC3\xA9"
              "dium:");
  }
  // The control keeps its own copy.
  CFRelease(text);
  EXPECT_EQ(TextOf(label),
            "M\xC3\xA9"
            "dium:");

  Size size = 0;
  EXPECT_EQ(GetControlDataSize(label, 0, kControlStaticTextCFStringTag, &size), noErr);
  EXPECT_EQ(size, static_cast<Size>(sizeof(CFStringRef)));
  CFStringRef other = CFSTR("x");
  // 4 is not the size of a CFStringRef on a 64-bit build, so the call is refused before the string
  // counts.
  EXPECT_EQ(SetControlData(label, 0, kControlStaticTextCFStringTag, 4, &other),
            errDataSizeMismatch);
  // Here the size is that of a reference, so the refusal comes from the tag: a label has no
  // selection.
  EXPECT_EQ(SetControlData(label, 0, VQFourCharCode("sele"), sizeof other, &other),
            errDataNotSupported);
  EXPECT_EQ(GetControlDataSize(label, 0, VQFourCharCode("sele"), &size), errDataNotSupported);
}

TEST_F(ControlsTest, EnclosingControlsUpToTheRoot) {
  ControlRef group = Control(window_.get(), 402);
  ControlRef parent = nullptr;
  ASSERT_EQ(GetSuperControl(Control(window_.get(), 404), &parent), noErr);
  EXPECT_EQ(parent, group);
  ControlRef root = nullptr;
  ASSERT_EQ(GetRootControl(window_.get(), &root), noErr);
  ASSERT_EQ(GetSuperControl(group, &parent), noErr);
  EXPECT_EQ(parent, root);
  // parent still holds the root from the call before, so the null below shows that the failing
  // call cleared it.
  EXPECT_EQ(GetSuperControl(root, &parent), errNoSuperControl);
  EXPECT_EQ(parent, nullptr);
}

TEST_F(ControlsTest, EmbeddingMovesASubtreeIntoAnotherWindow) {
  ControlRef group = Control(window_.get(), 402);
  ControlRef field = Control(window_.get(), 404);
  ControlID paneID{VQFourCharCode("vqot"), 1};
  ControlRef pane = nullptr;
  ASSERT_EQ(GetControlByID(other_.get(), &paneID, &pane), noErr);

  // Only the group is moved by name; field 404 has to follow because it is enclosed by it.
  ASSERT_EQ(EmbedControl(group, pane), noErr);
  EXPECT_EQ(GetControlOwner(group), other_.get());
  EXPECT_EQ(GetControlOwner(field), other_.get());
  ControlID fieldID{VQFourCharCode("vqts"), 404};
  ControlRef found = nullptr;
  EXPECT_EQ(GetControlByID(window_.get(), &fieldID, &found), errUnknownControl);
  // The same reference is found in the new window, so the control was moved and not copied.
  EXPECT_EQ(Control(other_.get(), 404), field);
  Rect bounds{};
  GetControlBounds(field, &bounds);
  EXPECT_EQ(bounds.top, 88);  // window coordinates are kept

  // The old window goes; the moved controls live on in the new one.
  window_.reset();
  EXPECT_EQ(GetControlValue(field), 0);
  // The pane encloses the field only through the group, so this checks the whole new chain after
  // the old window has gone.
  EXPECT_EQ(DisableControl(pane), noErr);
  EXPECT_FALSE(IsControlEnabled(field));
}

TEST_F(ControlsTest, EmbeddingRefusesImpossibleMoves) {
  ControlRef group = Control(window_.get(), 402);
  ControlRef root = nullptr;
  GetRootControl(window_.get(), &root);
  EXPECT_EQ(EmbedControl(group, group), errCantEmbedIntoSelf);
  EXPECT_EQ(EmbedControl(group, Control(window_.get(), 404)), errControlIsNotEmbedder);
  EXPECT_EQ(EmbedControl(group, Control(window_.get(), 104)), errControlIsNotEmbedder);
  EXPECT_EQ(EmbedControl(root, Control(window_.get(), 450)), errCantEmbedRoot);
  ControlRef pane = Control(window_.get(), 450);
  // Pane 450 is already enclosed by the root, and embedding it there again succeeds.
  ASSERT_EQ(EmbedControl(pane, root), noErr);  // already there: nothing changes
  EXPECT_EQ(EmbedControl(Control(window_.get(), 104), nullptr), paramErr);
}

TEST_F(ControlsTest, EmbeddingIntoADisabledPaneDisablesEffectively) {
  ControlRef box = Control(window_.get(), 104);
  // The box is never disabled itself; its new enclosing pane 450 is disabled in the nib, and that
  // alone decides.
  ASSERT_EQ(EmbedControl(box, Control(window_.get(), 450)), noErr);
  EXPECT_FALSE(IsControlEnabled(box));
}

TEST_F(ControlsTest, DefaultButtonLeavingItsWindowIsNoLongerItsDefault) {
  ControlRef button = nullptr;
  ASSERT_EQ(GetWindowDefaultButton(window_.get(), &button), noErr);
  EXPECT_EQ(button, Control(window_.get(), 500));
  ControlRef pane = nullptr;
  ControlID paneID{VQFourCharCode("vqot"), 1};
  GetControlByID(other_.get(), &paneID, &pane);
  ASSERT_EQ(EmbedControl(button, pane), noErr);
  // Starts as the old button, so null can only come from the call: a window with no default button
  // answers noErr and null.
  ControlRef now = button;
  ASSERT_EQ(GetWindowDefaultButton(window_.get(), &now), noErr);
  EXPECT_EQ(now, nullptr);
}

TEST_F(ControlsTest, DisposedControlsAreRefusedNotTouched) {
  // The references are taken while the window lives and used after it has gone. Each call must
  // notice this and give its refusal or empty answer: paramErr, 0 or null.
  ControlRef box = Control(window_.get(), 104);
  MenuRef menu = GetControlPopupMenuHandle(Control(window_.get(), 101));
  // reset() gives up the window, so the plain reference is kept apart for the calls on a disposed
  // window.
  WindowRef stale = window_.get();
  window_.reset();
  EXPECT_EQ(EnableControl(box), paramErr);
  EXPECT_EQ(GetControlValue(box), 0);
  EXPECT_EQ(GetControlOwner(box), nullptr);
  EXPECT_EQ(GetControlEventTarget(box), nullptr);
  EXPECT_EQ(CountMenuItems(menu), 0);
  ControlRef root = box;
  EXPECT_EQ(GetRootControl(stale, &root), paramErr);
  EXPECT_EQ(root, nullptr);
  DisposeWindow(stale);  // a second dispose is ignored
}

}  // namespace
}  // namespace vq::toolkit::testing
