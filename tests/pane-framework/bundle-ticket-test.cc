// The real plug-ins and the print-settings ticket: stored choices shown at Initialize, values
// that name no choice, choices written back, keys of other panes left alone.
#include <gtest/gtest.h>

#include "platform/toolkit/control.h"
#include "tests/pane-framework/bundle-harness.h"

namespace {

using namespace vq::pane_e2e;

struct LoadCase {
  const char* name;
  const char* stored;  // MediaType in the ticket before Initialize; null: no entry
  const char* shown;
  SInt16 value;  // pop-up value: list position + 1
};

class TicketLoadTest : public testing::TestWithParam<LoadCase> {};

TEST_P(TicketLoadTest, ShowsTheStoredChoiceOrElseTheDefault) {
  const LoadCase& c = GetParam();
  Dialog dialog(DataPath("mini-t4410.ppd"));
  // The entry must be in the ticket before Add, because the pane reads the ticket while it
  // initializes.
  if (c.stored != nullptr) dialog.Store("MediaType", c.stored);
  Pane& setup = dialog.Add("SetupPDE");
  ASSERT_EQ(setup.initStatus, noErr);
  const _PDECTRLTBL* media = setup.Row("MediaType");
  // The keyword shown, the control value and the option index must agree. With "Thick" stored, the
  // pop-up stands at value 2, its second item, and the row holds Thick's option index.
  EXPECT_EQ(setup.Shown("MediaType"), c.shown);
  EXPECT_EQ(GetControlValue(media->control), c.value);
  EXPECT_EQ(media->curOptionIndex, Pane::OptionOf(media, c.shown));
  // The stored choice must not move the default: even with "Thick" current, the default remains
  // Plain at value 1.
  EXPECT_EQ(media->defOptionIndex, Pane::OptionOf(media, "Plain"));
  EXPECT_EQ(media->defCtrlValue, 1);
}

// A name that matches no choice is treated like a missing entry. Matching is case-sensitive, so
// "thick" gives Plain, not Thick.
INSTANTIATE_TEST_SUITE_P(Entries, TicketLoadTest,
                         testing::Values(LoadCase{"Listed", "Thick", "Thick", 2},
                                         LoadCase{"Missing", nullptr, "Plain", 1},
                                         LoadCase{"UnknownChoice", "Bogus", "Plain", 1},
                                         LoadCase{"WrongCase", "thick", "Plain", 1}),
                         [](const testing::TestParamInfo<LoadCase>& param) {
                           return std::string(param.param.name);
                         });

// Staple belongs to another pane and NotAnOption to none, so both must come through the save with
// their values unchanged.
TEST(TicketSave, WritesEachOwnChoiceAndLeavesOtherKeysAlone) {
  Dialog dialog(DataPath("mini-t4410.ppd"));
  dialog.Store("Staple", "Saddle");
  dialog.Store("NotAnOption", "Whatever");
  dialog.Store("VQCollate", "False");  // collated jobs cannot use transparencies
  Pane& setup = dialog.Add("SetupPDE");
  ASSERT_EQ(setup.initStatus, noErr);
  ASSERT_EQ(setup.Choose("MediaType", "Transparency"), noErr);  // the third item
  ASSERT_EQ(setup.Tick("Prepunched"), noErr);
  // With 0 as the second argument, Sync writes the pane's choices to the ticket; with 1 it reads
  // the ticket back into the controls.
  ASSERT_EQ(setup.Sync(dialog.session(), 0), noErr);
  // This pointer is read again after the second Sync, so saving has to update the session's
  // dictionary in place, not replace it.
  CFDictionaryRef dict = dialog.SettingsDict();
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(dict, CFSTR("MediaType")), CFSTR("Transparency")));
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(dict, CFSTR("Prepunched")), CFSTR("True")));
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(dict, CFSTR("Staple")), CFSTR("Saddle")));
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(dict, CFSTR("NotAnOption")), CFSTR("Whatever")));
  // The six are MediaType, Prepunched, Staple, NotAnOption, VQCollate and the paper colour. An
  // extra key written by the save would raise the count.
  EXPECT_EQ(CFDictionaryGetCount(dict), 6);  // with the paper colour

  // Unticking saves the first choice again.
  ASSERT_EQ(setup.Tick("Prepunched"), noErr);
  ASSERT_EQ(setup.Sync(dialog.session(), 0), noErr);
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(dict, CFSTR("Prepunched")), CFSTR("False")));
}

TEST(TicketLoad, AValueThatIsNotAStringLeavesTheControlAsItIs) {
  Dialog dialog(DataPath("mini-t4410.ppd"));
  Pane& setup = dialog.Add("SetupPDE");
  ASSERT_EQ(setup.initStatus, noErr);
  // Both controls are moved off their defaults before the reload; otherwise a kept choice and a
  // reset one would look the same.
  ASSERT_EQ(setup.Choose("MediaType", "Thick"), noErr);
  SInt32 number = 3;
  vq::ScopedCF<CFNumberRef> value(
      CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &number));
  // A number under the key differs from no entry at all: the row keeps Thick and does not fall
  // back to Plain.
  CFDictionarySetValue(dialog.SettingsDict(), CFSTR("MediaType"), value.get());
  CFDictionaryRemoveValue(dialog.SettingsDict(), CFSTR("Prepunched"));
  ASSERT_EQ(setup.Tick("Prepunched"), noErr);
  ASSERT_EQ(setup.Sync(dialog.session(), 1), noErr);
  EXPECT_EQ(setup.Shown("MediaType"), "Thick");
  EXPECT_EQ(setup.Shown("Prepunched"), "False");  // no entry: back to the default
}

TEST(TicketRoundTrip, ChoicesSavedByOnePaneInstanceComeBackInTheNext) {
  std::string ppd = DataPath("mini-t4410.ppd");
  Dialog first(ppd);
  Pane& image = first.Add("ImageLayoutPDE");
  ASSERT_EQ(image.Choose("Resolution", "1200dpi"), noErr);
  ASSERT_EQ(image.Sync(first.session(), 0), noErr);
  // The copy is a snapshot of the saved choices, independent of the first dialog's dictionary.
  vq::ScopedCF<CFDictionaryRef> saved(
      CFDictionaryCreateCopy(kCFAllocatorDefault, first.SettingsDict()));

  Dialog second(ppd);
  // The entries go into the second dialog's own dictionary before its pane is added, since that is
  // when they are loaded. The lambda captures nothing, so it converts to a C callback, and the
  // target dictionary travels through the context argument.
  CFDictionaryApplyFunction(
      saved.get(),
      [](const void* key, const void* value, void* dict) {
        CFDictionarySetValue(static_cast<CFMutableDictionaryRef>(dict), key, value);
      },
      second.SettingsDict());
  Pane& again = second.Add("ImageLayoutPDE");
  ASSERT_EQ(again.initStatus, noErr);
  EXPECT_EQ(again.Shown("Resolution"), "1200dpi");
  // SelectColor was not touched in the first pane, so it shows that an unchanged choice also
  // survives the trip.
  EXPECT_EQ(again.Shown("SelectColor"), "Color");
}

}  // namespace
