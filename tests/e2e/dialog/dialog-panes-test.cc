// The three option panes loaded from their bundles on the project's PPD: what they show, their
// defaults against libcups, labels and summaries, the layout, the ticket and the Print button.
#include <cups/cups.h>
#include <cups/ppd.h>

#include <algorithm>
#include <map>
#include <set>

#include "bundles/pane-bundles.h"
#include "dialog-fixture.h"
#include "host/core/job-options.h"
#include "owners/cups-owners.h"
#include "pane-framework/key-table.h"

namespace vq::host::testing {
namespace {

// The project's PPD through libcups, which the filter uses too.
class LibcupsPpd {
 public:
  LibcupsPpd() : ppd_(ppdOpenFile(kProjectPpd.c_str())) {}
  ppd_option_t* Option(const std::string& keyword) const {
    return ppd_ ? ppdFindOption(ppd_.get(), keyword.c_str()) : nullptr;
  }

 private:
  vq::cups::UniquePpdFile ppd_;
};

// The keywords of a key table, in its order.
std::vector<std::string> TableKeywords(const _KEYTABLE_PPD* table) {
  std::vector<std::string> keywords;
  for (SInt32 i = 0; table[i].index != -1; ++i) {
    keywords.emplace_back(reinterpret_cast<const char*>(table[i].keyword + 1), table[i].keyword[0]);
  }
  return keywords;
}

TEST(DialogPanes, EachPaneShowsEveryOptionOfItsTable) {
  auto dialog = OpenDialog();
  // The option panes come first, in the order of the table of the panes; a Security pane, when
  // built, follows them.
  ASSERT_GE(dialog->panes().size(), 3u);
  const std::vector<std::pair<VQPane, std::string>> expected = {
      {kVQPaneSetup, "Paper Setup"},
      {kVQPaneFinishing, "Finishing"},
      {kVQPaneImageLayout, "Image Layout"}};
  const LibcupsPpd ppd;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& [which, title] = expected[i];
    const std::string kind = kVQPaneBundles[which].identifier;
    DialogPane* pane = dialog->panes()[i].get();
    EXPECT_EQ(static_cast<std::size_t>(which), i);
    EXPECT_EQ(pane->kind, kind);
    EXPECT_EQ(pane->title, title);
    EXPECT_EQ(pane->initStatus, 0);
    const PaneView view = ViewPane(dialog.get(), pane);
    // The project's PPD declares every option of the table, so each one is shown, in order.
    std::vector<std::string> shown;
    for (const ControlView& control : view.controls) shown.push_back(control.keyword);
    EXPECT_EQ(shown, TableKeywords(VQPaneKeyTable(which))) << kind;
    for (const ControlView& control : view.controls) {
      const ppd_option_t* option = ppd.Option(control.keyword);
      ASSERT_NE(option, nullptr) << control.keyword;
      // Boolean options are check boxes, the others pop-ups listing every choice.
      if (option->ui == PPD_UI_BOOLEAN) {
        EXPECT_EQ(control.kind, "check box") << control.keyword;
        EXPECT_EQ(control.choices.size(), 2u) << control.keyword;
      } else {
        EXPECT_EQ(control.kind, "pop-up") << control.keyword;
        ASSERT_EQ(control.choices.size(), static_cast<std::size_t>(option->num_choices));
        for (int k = 0; k < option->num_choices; ++k) {
          EXPECT_EQ(control.choices[static_cast<std::size_t>(k)].keyword,
                    option->choices[k].choice);
        }
      }
      // The label is the bundle's English text, which repeats the PPD's.
      EXPECT_EQ(control.label, option->text) << control.keyword;
    }
  }
}

TEST(DialogPanes, EveryControlStartsAtThePpdDefault) {
  auto dialog = OpenDialog();
  const LibcupsPpd ppd;
  for (const char* pane : {"Setup", "Finishing", "ImageLayout"}) {
    const PaneView view = View(*dialog, pane);
    for (const ControlView& control : view.controls) {
      const ppd_option_t* option = ppd.Option(control.keyword);
      ASSERT_NE(option, nullptr);
      EXPECT_EQ(Current(view, control.keyword), option->defchoice) << control.keyword;
    }
  }
}

TEST(DialogPanes, SummaryListsEachOptionWithItsChoice) {
  DialogOptions options;
  options.choices = {{"MediaType", "Coated"}, {"Prepunched", "True"}};
  auto dialog = OpenDialog(options);
  for (const char* pane : {"Setup", "Finishing", "ImageLayout"}) {
    const PaneView view = View(*dialog, pane);
    ASSERT_EQ(view.summary.size(), view.controls.size()) << pane;
    for (std::size_t i = 0; i < view.controls.size(); ++i) {
      const ControlView& control = view.controls[i];
      EXPECT_EQ(view.summary[i].first, control.label);
      EXPECT_EQ(view.summary[i].second, control.choices[control.current].name);
    }
  }
  const PaneView setup = View(*dialog, "Setup");
  EXPECT_EQ(setup.summary[0], (std::pair<std::string, std::string>{"Paper Type", "Coated"}));
  EXPECT_EQ(setup.summary[2], (std::pair<std::string, std::string>{"Pre-punched Paper", "On"}));
}

TEST(DialogPanes, ControlsStackFromTheTopOfThePane) {
  auto dialog = OpenDialog();
  const PaneView view = View(*dialog, "Setup");
  // The user pane's top is 60: the first line is 20 below it, each line 4 below the bottom of
  // the line before (pop-ups are 20 high, check boxes 18); a check box, placed like its own
  // label, sits 2 below its line's top; the two binding check boxes share the last line.
  const std::vector<int> tops = {80,  104, 130, 150, 174, 198, 222, 248, 268,
                                 292, 318, 338, 362, 386, 412, 432, 458, 458};
  ASSERT_EQ(view.controls.size(), tops.size());
  for (std::size_t i = 0; i < tops.size(); ++i) {
    EXPECT_EQ(view.controls[i].bounds.top, tops[i]) << view.controls[i].keyword;
  }
  EXPECT_LT(view.controls[16].bounds.left, view.controls[17].bounds.left);
  EXPECT_EQ(view.controls[17].keyword, "PerfectBindTrim");
}

TEST(DialogPanes, ChoicesReachTheTicketAndTheJobOptions) {
  DialogOptions options;
  options.paper = "Letter";
  options.duplex = 2;
  options.source = "Tray2";
  options.choices = {
      {"MediaType", "Coated"}, {"Staple", "2Left"}, {"Offset", "True"}, {"TextScreen", "2Line"}};
  auto dialog = OpenDialog(options);
  dialog->SyncAll();
  EXPECT_TRUE(dialog->PressPrint());

  // Every option of the three panes is in the ticket with the choice its control shows.
  const std::vector<KeywordChoice> jobOptions = dialog->JobOptions("Report \"Q3\"");
  std::map<std::string, std::string> byName(jobOptions.begin(), jobOptions.end());
  EXPECT_EQ(byName.size(), jobOptions.size());
  for (const char* pane : {"Setup", "Finishing", "ImageLayout"}) {
    for (const ControlView& control : View(*dialog, pane).controls) {
      EXPECT_EQ(byName[control.keyword], control.choices[control.current].keyword);
    }
  }
  EXPECT_EQ(byName["MediaType"], "Coated");
  EXPECT_EQ(byName["Staple"], "2Left");
  EXPECT_EQ(byName["Offset"], "True");
  EXPECT_EQ(byName["TextScreen"], "2Line");
  EXPECT_EQ(byName["PageSize"], "Letter");
  EXPECT_EQ(byName["Collate"], "True");
  EXPECT_EQ(byName["Duplex"], "DuplexNoTumble");
  EXPECT_EQ(byName["InputSlot"], "Tray2");
  EXPECT_EQ(byName[kJobNameOption], "Report \"Q3\"");

  // The string reads back as the same options through libcups.
  cups_option_t* parsed = nullptr;
  const int count = cupsParseOptions(FormatJobOptions(jobOptions, nullptr).c_str(), 0, &parsed);
  std::map<std::string, std::string> reread;
  for (int i = 0; i < count; ++i) reread[parsed[i].name] = parsed[i].value;
  cupsFreeOptions(count, parsed);
  EXPECT_EQ(reread, byName);
}

TEST(DialogPanes, PaneWithoutOptionsStillLoadsSyncsAndSummarises) {
  DialogOptions options;
  options.choices = {{"Staple", "2Left"}};
  auto dialog = OpenDialog(options, kData + "/small-t4410.ppd");
  const PaneView setup = View(*dialog, "Setup");
  EXPECT_EQ(setup.status, 0);
  EXPECT_TRUE(setup.controls.empty());
  EXPECT_TRUE(setup.summary.empty());
  const PaneView finishing = View(*dialog, "Finishing");
  ASSERT_EQ(finishing.controls.size(), 2u);
  // A leading dash of a display name is not shown.
  EXPECT_EQ(finishing.controls[1].choices[1].name, "Two Staples Left");
  dialog->SyncAll();
  EXPECT_TRUE(dialog->PressPrint());
  const std::vector<KeywordChoice> jobOptions = dialog->JobOptions("");
  EXPECT_NE(std::find(jobOptions.begin(), jobOptions.end(), KeywordChoice{"Staple", "2Left"}),
            jobOptions.end());
}

TEST(DialogPanes, AnotherModelLeavesEveryPaneEmpty) {
  auto dialog = OpenDialog({}, kData + "/other-model.ppd");
  ASSERT_GE(dialog->panes().size(), 3u);
  for (auto& pane : dialog->panes()) {
    EXPECT_EQ(pane->initStatus, -30891) << pane->kind;
    const PaneView view = ViewPane(dialog.get(), pane.get());
    EXPECT_TRUE(view.controls.empty());
    EXPECT_TRUE(view.summary.empty());
  }
  std::string error;
  EXPECT_FALSE(dialog->Choose({"Staple", "2Left"}, &error));
  EXPECT_NE(error.find("no pane shows"), std::string::npos) << error;
}

}  // namespace
}  // namespace vq::host::testing
