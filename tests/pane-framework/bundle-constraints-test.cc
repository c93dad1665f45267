// Constraints as the real plug-ins apply them: fixed constraints from the installed options,
// choices of other panes read back from the ticket, the dialog's standard settings, choices
// within one pane, and the Print button.
#include <gtest/gtest.h>

#include "platform/printing/print-keys.h"
#include "platform/printing/session-setup.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/user-actions.h"
#include "tests/pane-framework/bundle-harness.h"

namespace {

using namespace vq::pane_e2e;
using Items = std::vector<bool>;

// One run has the finisher missing and one has it fitted, with everything else equal, so a
// difference between the two comes from the installed option alone. With None only the first
// Staple item stays enabled; with StapleFinisher all three are.
TEST(InstalledOptions, AMissingFinisherMakesStaplingAndOffsetUnavailable) {
  struct Case {
    const char* finisher;
    Items staple;
    // Doubles as the finisher-present flag: besides the state of Offset it selects the expected
    // fixedConstraint mark, 1 when false and 0 when true.
    bool offset;
  };
  for (const Case& c : {Case{"None", {true, false, false}, false},
                        Case{"StapleFinisher", {true, true, true}, true}}) {
    // Installed options reach the session only when it is created, so each case needs a dialog of
    // its own.
    Dialog dialog(DataPath("mini-t4410.ppd"), {{"OptionFinisher", c.finisher}});
    Pane& finishing = dialog.Add("FinishingPDE");
    ASSERT_EQ(finishing.initStatus, noErr);
    EXPECT_EQ(finishing.Items("Staple"), c.staple) << c.finisher;
    EXPECT_EQ(finishing.Enabled("Offset"), c.offset) << c.finisher;
    const _PDECTRLTBL* staple = finishing.Row("Staple");
    EXPECT_EQ(staple->fixedConstraint[1], c.offset ? 0 : 1) << c.finisher;
    // Syncing towards the ticket writes the choice shown, never an unavailable one.
    EXPECT_EQ(finishing.Sync(dialog.session(), 0), noErr);
    // Expected in both runs: where Offset is available, nobody has chosen it.
    EXPECT_EQ(finishing.Shown("Offset"), "False");
  }
}

// The choice travels from Setup's control through Sync with direction 0 into the ticket, and
// Finishing takes it up from there in Open. Leaving out either call would leave Finishing with its
// earlier view.
TEST(CrossPane, ASetupChoiceSyncedToTheTicketGreysOutFinishingChoicesWhenItOpens) {
  Dialog dialog(DataPath("mini-t4410.ppd"));
  Pane& setup = dialog.Add("SetupPDE");
  Pane& finishing = dialog.Add("FinishingPDE");
  ASSERT_EQ(setup.initStatus, noErr);
  ASSERT_EQ(finishing.initStatus, noErr);
  // The starting state, with all three items enabled, so that the item greyed below is known to
  // come from Thick.
  EXPECT_EQ(finishing.Items("Staple"), (Items{true, true, true}));
  EXPECT_EQ(finishing.Shown("VQCollate"), "True");

  ASSERT_EQ(setup.Choose("MediaType", "Thick"), noErr);
  ASSERT_EQ(setup.Sync(dialog.session(), 0), noErr);
  EXPECT_EQ(finishing.Open(), noErr);
  // The expected index is looked up in Setup's row and compared with Finishing's row, so both
  // panes must number the MediaType choices alike.
  EXPECT_EQ(finishing.OtherRow("MediaType")->curOptionIndex,
            Pane::OptionOf(setup.Row("MediaType"), "Thick"));
  EXPECT_EQ(finishing.Items("Staple"), (Items{true, true, false}));

  // Collation keeps transparencies out of the Setup pane's choices...
  EXPECT_EQ(setup.Choose("MediaType", "Transparency"), errControlHiddenOrDisabled);
  // ...and transparencies chosen elsewhere switch collation off and grey it out.
  dialog.Store("MediaType", "Transparency");
  EXPECT_EQ(finishing.Open(), noErr);
  // Transparency replaced Thick under the same key, so the third Staple item is back: Open must
  // lift old restrictions as well as add new ones.
  EXPECT_EQ(finishing.Items("Staple"), (Items{true, true, true}));
  EXPECT_EQ(finishing.Shown("VQCollate"), "False");
  const _PDECTRLTBL* collate = finishing.Row("VQCollate");
  // Shown reads the control and curOptionIndex the table row; the forced change has to reach both.
  EXPECT_EQ(collate->curOptionIndex, Pane::OptionOf(collate, "False"));
  EXPECT_FALSE(finishing.Enabled("VQCollate"));
  // The forced value must also reach the ticket, although no user action chose it.
  EXPECT_EQ(finishing.Sync(dialog.session(), 0), noErr);
  EXPECT_TRUE(
      CFEqual(CFDictionaryGetValue(dialog.SettingsDict(), CFSTR("VQCollate")), CFSTR("False")));
}

// Only 1200dpi forbids the first item, giving {false, true, true}. The default 600dpi and the
// made-up Bogus leave it enabled, and as Bogus follows 1200dpi in the same dialog, it also shows
// the item coming back.
TEST(CrossPane, AnyChoiceButTheDefaultOfAnotherPaneForbidsTheFirstItem) {
  Dialog dialog(DataPath("mini-t4410.ppd"));
  Pane& finishing = dialog.Add("FinishingPDE");
  ASSERT_EQ(finishing.initStatus, noErr);
  // OutputBin: Standard, FinisherTray, Top. Resolution's default is 600dpi.
  for (const char* resolution : {"600dpi", "1200dpi", "Bogus"}) {
    dialog.Store("Resolution", resolution);
    EXPECT_EQ(finishing.Open(), noErr);
    bool forbidding = std::string(resolution) == "1200dpi";
    EXPECT_EQ(finishing.Items("OutputBin"), (Items{!forbidding, true, true})) << resolution;
  }
}

TEST(StandardSettings, DuplexCollationAndPaperSourceAreReadAsTheirPPDChoices) {
  Dialog dialog(DataPath("mini-t4410.ppd"));
  Pane& finishing = dialog.Add("FinishingPDE");
  ASSERT_EQ(finishing.initStatus, noErr);
  // The row is looked up once and read after each Open, so Open has to update the table in place;
  // a rebuilt table would leave this pointer dangling.
  const _PDECTRLTBL* duplex = finishing.OtherRow("Duplex");
  struct DuplexCase {
    SInt32 setting;
    const char* choice;  // null: no choice
    bool finisherTray;   // OutputBin FinisherTray enabled
  };
  for (const DuplexCase& c : {DuplexCase{1, "No", true}, DuplexCase{2, "DuplexNoTumble", true},
                              DuplexCase{3, "DuplexTumble", false}, DuplexCase{4, "No", true},
                              DuplexCase{7, nullptr, true}}) {
    VQSessionSetDuplex(dialog.session(), c.setting);
    EXPECT_EQ(finishing.Open(), noErr);
    // Index 0 stands for no choice, expected for setting 7. Settings 1 and 4 both read as No.
    EXPECT_EQ(duplex->curOptionIndex, c.choice ? Pane::OptionOf(duplex, c.choice) : 0) << c.setting;
    // Position 1 is FinisherTray; of the settings tried only 3, DuplexTumble, greys it out.
    EXPECT_EQ(finishing.Items("OutputBin")[1], c.finisherTray) << c.setting;
  }

  const _PDECTRLTBL* collate = finishing.OtherRow("Collate");
  // Both values are tried, so the test cannot pass merely on the state the session began with.
  VQSessionSetCollate(dialog.session(), false);
  finishing.Open();
  EXPECT_EQ(collate->curOptionIndex, Pane::OptionOf(collate, "False"));
  VQSessionSetCollate(dialog.session(), true);
  finishing.Open();
  EXPECT_EQ(collate->curOptionIndex, Pane::OptionOf(collate, "True"));

  const _PDECTRLTBL* slot = finishing.OtherRow("InputSlot");
  const _PDECTRLTBL* manual = finishing.OtherRow("ManualFeed");
  // One paper source setting feeds two rows: the row named by its key gets the choice, and the
  // other must drop to 0.
  VQSessionSetPaperSource(dialog.session(), CFSTR("InputSlot"), CFSTR("Tray2"));
  finishing.Open();
  EXPECT_EQ(slot->curOptionIndex, Pane::OptionOf(slot, "Tray2"));
  EXPECT_EQ(manual->curOptionIndex, 0);
  // Tray2 was current until now, so this also checks that a former source is cleared and does not
  // go on constraining.
  VQSessionSetPaperSource(dialog.session(), CFSTR("ManualFeed"), CFSTR("True"));
  finishing.Open();
  EXPECT_EQ(slot->curOptionIndex, 0);
  EXPECT_EQ(manual->curOptionIndex, Pane::OptionOf(manual, "True"));
}

// No Sync or Open comes between choosing and checking: handling the user's choice must itself
// update the other row.
TEST(WithinAPane, AUserChoiceGreysOutAnotherChoiceAtOnce) {
  Dialog dialog(DataPath("mini-t4410.ppd"));
  Pane& image = dialog.Add("ImageLayoutPDE");
  ASSERT_EQ(image.initStatus, noErr);
  EXPECT_EQ(image.Items("Resolution"), (Items{true, true}));
  ASSERT_EQ(image.Choose("SelectColor", "Grayscale"), noErr);
  EXPECT_EQ(image.Row("SelectColor")->curOptionIndex,
            Pane::OptionOf(image.Row("SelectColor"), "Grayscale"));
  EXPECT_EQ(image.Items("Resolution"), (Items{true, false}));
  // One choice left: the pop-up and its label are greyed out.
  EXPECT_FALSE(image.Enabled("Resolution"));
  EXPECT_FALSE(IsControlEnabled(image.Row("Resolution")->labelControl));
  // Going back to Color must enable the second item again, and with two choices left the pop-up
  // too.
  ASSERT_EQ(image.Choose("SelectColor", "Color"), noErr);
  EXPECT_EQ(image.Items("Resolution"), (Items{true, true}));
  EXPECT_TRUE(image.Enabled("Resolution"));
}

TEST(PrintButton, TheOptionPanesAlwaysLetPrintingGoAhead) {
  Dialog dialog(DataPath("mini-t4410.ppd"), {{"OptionFinisher", "None"}});
  for (const char* bundle : {"FinishingPDE", "SetupPDE", "ImageLayoutPDE"}) {
    ASSERT_EQ(dialog.Add(bundle).initStatus, noErr) << bundle;
  }
  // Starts as false, so the last check passes only if PressPrint sets it.
  bool printing = false;
  EXPECT_EQ(vq::toolkit::PressPrint(dialog.window(), &printing), noErr);
  EXPECT_TRUE(printing);
}

}  // namespace
