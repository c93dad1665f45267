// Nib loading: windows built from a window description, and clear statuses with the line for
// every kind of mistake in a description.
#include <gtest/gtest.h>

#include "tests/platform/toolkit/toolkit-test-support.h"

namespace vq::toolkit::testing {
namespace {

// Checks the built controls against what pane.nib describes: values, texts, the enabled state,
// nesting and the default button. Most checks read a control as loaded; the pop-up is also
// changed, to show its limits.
TEST(NibTest, BuildsEveryKindWithItsDescribedState) {
  ScopedWindow window = LoadWindow("pane.nib", "Window");
  ASSERT_TRUE(window);
  WindowRef w = window.get();

  ControlRef popup = Control(w, 101);
  EXPECT_EQ(GetControlValue(popup), 2);
  MenuRef menu = GetControlPopupMenuHandle(popup);
  EXPECT_EQ(CountMenuItems(menu), 3);
  EXPECT_FALSE(IsMenuItemEnabled(menu, 3));
  // 9 lies above the maximum, which follows from the three items, so the value is cut to 3 and not
  // refused.
  SetControlValue(popup, 9);
  EXPECT_EQ(GetControlValue(popup), 3);  // maximum = number of items

  EXPECT_EQ(TextOf(Control(w, 100)), "Media Type:");
  EXPECT_EQ(TextOf(Control(w, 104)), "Prepunched");
  // The bytes C3 A9 are "é" in UTF-8, so this also shows that a non-ASCII text survives loading
  // and conversion.
  EXPECT_EQ(TextOf(Control(w, 404)), "k\xC3\xA9y");
  EXPECT_EQ(GetControlValue(Control(w, 407)), 1);
  EXPECT_FALSE(IsControlEnabled(Control(w, 451)));

  ControlRef parent = nullptr;
  // Nesting in the description becomes the embedding: the parent is the control that encloses this
  // one, not the window's root.
  ASSERT_EQ(GetSuperControl(Control(w, 404), &parent), noErr);
  EXPECT_EQ(parent, Control(w, 402));
  ControlRef button = nullptr;
  ASSERT_EQ(GetWindowDefaultButton(w, &button), noErr);
  EXPECT_EQ(button, Control(w, 500));
}

TEST(NibTest, EachWindowIsFreshAndOutlivesTheReference) {
  IBNibRef nib = nullptr;
  ASSERT_EQ(CreateNibReferenceWithPath(DataPath("pane.nib").c_str(), &nib), noErr);
  WindowRef first = nullptr;
  WindowRef second = nullptr;
  ASSERT_EQ(CreateWindowFromNib(nib, CFSTR("Window"), &first), noErr);
  ASSERT_EQ(CreateWindowFromNib(nib, CFSTR("Window"), &second), noErr);
  // From here the wrappers dispose of both windows, also when a later check ends the test early.
  ScopedWindow a(first);
  ScopedWindow b(second);
  // The reference goes before the windows are used, so nothing in them may still depend on it.
  DisposeNibReference(nib);
  // Changing the check box in one window must not show in the other, which proves that the two
  // share no control state.
  SetControlValue(Control(first, 104), 1);
  EXPECT_EQ(GetControlValue(Control(second, 104)), 0);
  EXPECT_NE(Control(first, 104), Control(second, 104));
}

TEST(NibTest, MissingFileAndWindow) {
  // A non-null start value makes the null check below meaningful: the failing call has to clear
  // the result itself.
  IBNibRef nib = reinterpret_cast<IBNibRef>(1);
  std::string path = DataPath("absent.nib");
  EXPECT_EQ(CreateNibReferenceWithPath(path.c_str(), &nib), nibFileNotFoundErr);
  EXPECT_EQ(nib, nullptr);
  EXPECT_EQ(LastNibError(), path + ": no such window description");

  ASSERT_EQ(CreateNibReferenceWithPath(DataPath("pane.nib").c_str(), &nib), noErr);
  ScopedNib owned(nib);
  WindowRef window = reinterpret_cast<WindowRef>(1);
  // A name that the description lacks gets a status of its own and a null window; a null name is a
  // wrong argument and gives paramErr instead.
  EXPECT_EQ(CreateWindowFromNib(nib, CFSTR("Dialog"), &window), nibWindowNotFoundErr);
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(CreateWindowFromNib(nib, nullptr, &window), paramErr);
  EXPECT_EQ(CreateNibReferenceWithPath(nullptr, &nib), paramErr);
}

TEST(NibTest, LoadsFromABundlesResources) {
  std::string folder = DataPath("TestPane.plugin");
  // The closing true marks the path as a directory, which a bundle is.
  CFURLRef url = CFURLCreateFromFileSystemRepresentation(
      nullptr, reinterpret_cast<const UInt8*>(folder.c_str()), static_cast<CFIndex>(folder.size()),
      true);
  CFBundleRef bundle = CFBundleCreate(nullptr, url);
  // The caller owns the URL from the Create call and is done with it once the bundle exists;
  // releasing it before the check avoids a leak if the bundle is null.
  CFRelease(url);
  ASSERT_NE(bundle, nullptr);

  IBNibRef nib = nullptr;
  ASSERT_EQ(CreateNibReferenceWithCFBundle(bundle, CFSTR("TestPane"), &nib), noErr)
      << LastNibError();
  ScopedNib owned(nib);
  WindowRef created = nullptr;
  ASSERT_EQ(CreateWindowFromNib(nib, CFSTR("Window"), &created), noErr);
  ScopedWindow window(created);
  // This window's control has the signature 'vqtb', while the Control helper looks for 'vqts', so
  // it is looked up by hand.
  ControlID id{VQFourCharCode("vqtb"), 1};
  ControlRef box = nullptr;
  ASSERT_EQ(GetControlByID(created, &id, &box), noErr);
  EXPECT_EQ(TextOf(box), "From the bundle");

  IBNibRef missing = reinterpret_cast<IBNibRef>(1);
  EXPECT_EQ(CreateNibReferenceWithCFBundle(bundle, CFSTR("Absent"), &missing), nibFileNotFoundErr);
  EXPECT_EQ(missing, nullptr);
  // Unlike the path-based loader, this message gives the resource name with its extension and no
  // path.
  EXPECT_EQ(LastNibError(), "Absent.nib: no such window description in the bundle");
  // A name that climbs out of the resource folder is answered like an absent one, even though
  // TestPane itself exists.
  EXPECT_EQ(CreateNibReferenceWithCFBundle(bundle, CFSTR("../TestPane"), &missing),
            nibFileNotFoundErr);
  EXPECT_EQ(CreateNibReferenceWithCFBundle(nullptr, CFSTR("TestPane"), &missing), paramErr);
  // Releases the bundle while the nib reference and the window are still alive; their wrappers
  // dispose of them at the end of the scope, the window first.
  CFRelease(bundle);
}

// One row of the table below: a description that must be refused, the status expected and the text
// that follows the path in the error.
struct BadNib {
  const char* file;
  OSStatus status;
  const char* message;  // the end of LastNibError()
};

// Runs its one test once for each row, so a failing description is reported under its own name and
// does not hide the others.
class BadNibTest : public ::testing::TestWithParam<BadNib> {};

TEST_P(BadNibTest, IsRefusedWithAClearStatus) {
  IBNibRef nib = nullptr;
  std::string path = DataPath(std::string("bad/") + GetParam().file);
  EXPECT_EQ(CreateNibReferenceWithPath(path.c_str(), &nib), GetParam().status);
  EXPECT_EQ(nib, nullptr);
  // Compares the whole text, so path, line number and wording are all fixed: rewording a loader
  // message means changing its row too.
  EXPECT_EQ(LastNibError(), path + ": " + GetParam().message);
}

// Apart from the unknown control kind, the rows share the status nibMalformedErr, so it is the
// message that shows the right mistake was found. For example, "0 0 10" fails for having three
// numbers, and "0 0 10 40000" because 40000 exceeds the 16-bit maximum of 32767.
INSTANTIATE_TEST_SUITE_P(
    Files, BadNibTest,
    ::testing::Values(
        BadNib{"unknown-kind.nib", nibUnknownControlKindErr,
               "line 3: unknown control kind \"slider\""},
        BadNib{"not-xml.nib", nibMalformedErr, "line 1: Start-end tags mismatch"},
        BadNib{"wrong-root.nib", nibMalformedErr, "line 1: the document element must be <nib>"},
        BadNib{"no-kind.nib", nibMalformedErr, "line 1: a <control> needs a kind"},
        BadNib{"no-bounds.nib", nibMalformedErr, "line 1: a <control> needs bounds"},
        BadNib{"bad-bounds.nib", nibMalformedErr,
               "line 1: bounds=\"0 0 10\" must be four 16-bit numbers: top left bottom right"},
        BadNib{"bounds-overflow.nib", nibMalformedErr,
               "line 1: bounds=\"0 0 10 40000\" must be four 16-bit numbers: top left bottom "
               "right"},
        BadNib{"bad-signature.nib", nibMalformedErr,
               "line 1: signature=\"vqt\" must be four printable ASCII characters"},
        BadNib{"signature-without-id.nib", nibMalformedErr, "line 1: signature and id go together"},
        BadNib{"bad-id.nib", nibMalformedErr,
               "line 1: id=\"12x\" is not a whole number from -2147483648 to 2147483647"},
        BadNib{"unknown-attribute.nib", nibMalformedErr,
               "line 1: <control> has no attribute \"colour\""},
        BadNib{"bad-boolean.nib", nibMalformedErr, "line 1: enabled must be \"true\" or \"false\""},
        BadNib{"items-on-check-box.nib", nibMalformedErr,
               "line 1: only popup-button and radio-group controls hold <item> elements"},
        BadNib{"children-in-popup.nib", nibMalformedErr,
               "line 1: only user-pane and group controls hold other controls"},
        BadNib{"password-on-static-text.nib", nibMalformedErr,
               "line 1: only an edit-text control can be a password field"},
        BadNib{"value-out-of-range.nib", nibMalformedErr,
               "line 1: value 3 lies outside min 1 and max 2"},
        BadNib{"duplicate-id.nib", nibMalformedErr,
               "line 4: a second control with id 7 and the same signature"},
        BadNib{"two-defaults.nib", nibMalformedErr,
               "line 1: a window has at most one default button"},
        BadNib{"default-on-check-box.nib", nibMalformedErr,
               "line 1: only a push-button can be the default button"},
        BadNib{"duplicate-window.nib", nibMalformedErr, "line 1: a second window named \"Window\""},
        BadNib{"no-window-name.nib", nibMalformedErr, "line 1: a <window> needs a name"},
        BadNib{"text-in-window.nib", nibMalformedErr,
               "line 1: <window> holds only <control> elements"}),
    [](const ::testing::TestParamInfo<BadNib>& param) {
      // Turns the file name into a test name, which may hold only letters, digits and underscores:
      // "not-xml.nib" is cut to "not-xml" and becomes "not_xml". Names must also be unique, so two
      // files that differ only after the first dot, or only in - against _, would clash.
      std::string name = param.param.file;
      name = name.substr(0, name.find('.'));
      for (char& c : name) c = c == '-' ? '_' : c;
      return name;
    });

}  // namespace
}  // namespace vq::toolkit::testing
