// Constraints as the user meets them: choices greyed out by a choice in the same or another
// pane, by the dialog's standard settings, by the paper and by the printer's installed options,
// and selections moved off choices that become forbidden.
#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "dialog-fixture.h"
#include "platform/cf/cf-string.h"
#include "platform/printing/session-setup.h"

namespace vq::host::testing {
namespace {

struct Greyed {
  std::string name;
  DialogOptions options;
  std::string pane;
  std::string keyword;
  std::string choice;   // the choice that must be greyed out
  std::string allowed;  // a choice of the same option that stays available ("" for none)
};

DialogOptions With(std::function<void(DialogOptions&)> set) {
  DialogOptions options;
  set(options);
  return options;
}

void PrintTo(const Greyed& c, std::ostream* os) {
  *os << c.name;
}

class DialogConstraints : public ::testing::TestWithParam<Greyed> {};

TEST_P(DialogConstraints, GreysOutTheForbiddenChoice) {
  const Greyed& c = GetParam();
  auto baseline = OpenDialog();
  ASSERT_TRUE(ChoiceEnabled(View(*baseline, c.pane), c.keyword, c.choice))
      << c.keyword << "=" << c.choice << " is available with the defaults";
  baseline.reset();

  auto dialog = OpenDialog(c.options);
  const PaneView view = View(*dialog, c.pane);
  EXPECT_FALSE(ChoiceEnabled(view, c.keyword, c.choice)) << c.keyword << "=" << c.choice;
  if (!c.allowed.empty()) {
    EXPECT_TRUE(ItemEnabled(view, c.keyword, c.allowed)) << c.keyword << "=" << c.allowed;
  }
  // A pop-up stays enabled only while at least two of its items are.
  const ControlView* control = FindControl(view, c.keyword);
  ASSERT_NE(control, nullptr);
  if (control->kind == "pop-up") {
    const auto enabled = std::count_if(control->choices.begin(), control->choices.end(),
                                       [](const ChoiceView& choice) { return choice.enabled; });
    EXPECT_EQ(control->enabled, enabled >= 2) << c.keyword;
  }
  // A dialog does not let the user pick it.
  std::string error;
  if (Current(view, c.keyword) != c.choice) {
    EXPECT_FALSE(dialog->Choose({c.keyword, c.choice}, &error));
    EXPECT_NE(error.find(c.keyword + "=" + c.choice), std::string::npos) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, DialogConstraints,
    ::testing::Values(
        // A Setup choice, synchronised to the ticket, greys out Finishing and Image Layout
        // choices when those panes open.
        Greyed{"SetupToFinishing", With([](DialogOptions& o) {
                 o.choices = {{"MediaType", "Transparency"}};
               }),
               "Finishing", "Staple", "2Left", ""},
        Greyed{"SetupToImageLayout", With([](DialogOptions& o) {
                 o.choices = {{"MediaType", "Transparency"}};
               }),
               "ImageLayout", "Resolution", "1200dpi", "600dpi"},
        // Within one pane.
        Greyed{"WithinSetup", With([](DialogOptions& o) {
                 o.choices = {{"MediaType", "Envelope"}};
               }),
               "Setup", "FeedDirection", "ShortEdge", "LongEdge"},
        // A Finishing choice greys out a Setup choice.
        Greyed{"FinishingToSetup", With([](DialogOptions& o) {
                 o.choices = {{"Staple", "2Left"}};
               }),
               "Setup", "MediaType", "Transparency", "Coated"},
        // The dialog's standard settings.
        Greyed{"CollateOff", With([](DialogOptions& o) { o.collate = false; }), "Finishing",
               "Staple", "2Left", ""},
        Greyed{"DuplexLong", With([](DialogOptions& o) { o.duplex = 2; }), "Setup", "MediaType",
               "Transparency", "Plain"},
        Greyed{"SourceTray1", With([](DialogOptions& o) { o.source = "Tray1"; }), "Setup",
               "VQMediaWeight", "W221to300", ""},
        Greyed{"ManualFeed", With([](DialogOptions& o) { o.source = "ManualFeed"; }), "Setup",
               "FrontCoverPage", "Blank", ""},
        // The paper, found by keyword and by display name.
        Greyed{"PaperA5", With([](DialogOptions& o) { o.paper = "A5"; }), "Finishing", "Staple",
               "2Left", ""},
        Greyed{"PaperByDisplayName", With([](DialogOptions& o) { o.paper = "Envelope #10"; }),
               "Finishing", "Punch", "2HoleLeft", ""},
        Greyed{"PaperA3", With([](DialogOptions& o) { o.paper = "A3"; }), "Finishing", "Punch",
               "4HoleLeft", "2HoleLeft"},
        // The printer's installed options.
        Greyed{"NoFinisher", With([](DialogOptions& o) {
                 o.installed = {{"OptionFinisher", "None"}};
               }),
               "Finishing", "Staple", "2Left", ""},
        Greyed{"NoTrays3And4", With([](DialogOptions& o) {
                 o.installed = {{"OptionTrays", "False"}};
               }),
               "Setup", "FrontCoverTray", "Tray3", "Tray2"}),
    [](const ::testing::TestParamInfo<Greyed>& param) { return param.param.name; });

// Where the panes find the paper: the page is scaled onto a named paper (print settings), else
// the page-format ticket's PPD paper name, else its plain paper name.
struct PaperSource {
  std::string name;
  std::function<void(PMPrintSession)> set;  // changes the session after the dialog opened
  bool stapleAllowed;                       // A5 and Envelope #10 forbid stapling
};

void PrintTo(const PaperSource& c, std::ostream* os) {
  *os << c.name;
}

class DialogPaper : public ::testing::TestWithParam<PaperSource> {};

TEST_P(DialogPaper, PaperComesFromTheRightTicket) {
  auto dialog = OpenDialog();  // A4 in the page-format ticket
  GetParam().set(dialog->session());
  EXPECT_EQ(ChoiceEnabled(View(*dialog, "Finishing"), "Staple", "2Left"), GetParam().stapleAllowed);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, DialogPaper,
    ::testing::Values(
        PaperSource{"PageFormatPpdName",
                    [](PMPrintSession s) { VQSessionSetPaperName(s, CFSTR("A5"), nullptr); },
                    false},
        PaperSource{
            "PageFormatPlainName",
            [](PMPrintSession s) { VQSessionSetPaperName(s, nullptr, CFSTR("Envelope #10")); },
            false},
        PaperSource{
            "PpdNameBeforePlainName",
            [](PMPrintSession s) { VQSessionSetPaperName(s, CFSTR("A4"), CFSTR("Envelope #10")); },
            true},
        PaperSource{"ScaledOntoPaper",
                    [](PMPrintSession s) { VQSessionSetPageToPaperMapping(s, 2, CFSTR("A5")); },
                    false},
        PaperSource{
            "ScaledByDisplayName",
            [](PMPrintSession s) { VQSessionSetPageToPaperMapping(s, 2, CFSTR("Envelope #10")); },
            false},
        PaperSource{"MappingType1IsNotScaling",
                    [](PMPrintSession s) { VQSessionSetPageToPaperMapping(s, 1, CFSTR("A5")); },
                    true},
        PaperSource{"MappingWithoutName",
                    [](PMPrintSession s) {
                      VQSessionSetPageToPaperMapping(s, 2, nullptr);
                      VQSessionSetPaperName(s, CFSTR("A5"), nullptr);
                    },
                    false},
        PaperSource{"NamesCompareWithCase",
                    [](PMPrintSession s) { VQSessionSetPaperName(s, CFSTR("a5"), nullptr); },
                    true}),
    [](const ::testing::TestParamInfo<PaperSource>& param) { return param.param.name; });

TEST(DialogRepair, InstalledOptionMakesAChoiceAvailable) {
  auto without = OpenDialog();
  EXPECT_FALSE(ChoiceEnabled(View(*without, "Finishing"), "Fold", "HalfFold"));
  without.reset();
  DialogOptions options;
  options.installed = {{"OptionFolder", "True"}};
  options.choices = {{"Fold", "HalfFold"}};
  auto with = OpenDialog(options);
  EXPECT_EQ(Current(View(*with, "Finishing"), "Fold"), "HalfFold");
}

TEST(DialogRepair, ForbiddenSelectionReturnsToTheDefault) {
  // A saved Transparency that long-edge duplex now forbids: the pane shows its default again.
  DialogOptions options;
  options.settings = kData + "/transparency.plist";
  options.duplex = 2;
  auto dialog = OpenDialog(options);
  const PaneView view = View(*dialog, "Setup");
  EXPECT_EQ(Current(view, "MediaType"), "Plain");
  EXPECT_FALSE(ItemEnabled(view, "MediaType", "Transparency"));
}

TEST(DialogRepair, SavedForbiddenPairWithinOnePane) {
  // Transparency and pre-punched paper exclude each other: the pop-up returns to its default
  // and the check box is moved off its forbidden state; the feed direction, which nothing
  // forbids, keeps its saved choice.
  DialogOptions options;
  options.settings = kData + "/transparency.plist";
  auto dialog = OpenDialog(options);
  const PaneView view = View(*dialog, "Setup");
  EXPECT_EQ(Current(view, "MediaType"), "Plain");
  EXPECT_EQ(Current(view, "Prepunched"), "False");
  EXPECT_EQ(Current(view, "FeedDirection"), "ShortEdge");
}

TEST(DialogRepair, ForbiddenDefaultMovesToTheFirstAvailableChoice) {
  // Any perfect-binding mode other than the default forbids the Staple pop-up's first item,
  // which is the default and selected: the selection moves to the first item still available.
  DialogOptions options;
  options.installed = {{"OptionPerfectBinder", "True"}};
  options.choices = {{"PerfectBindMode", "Standard"}};
  auto dialog = OpenDialog(options);
  const PaneView view = View(*dialog, "Finishing");
  EXPECT_FALSE(ChoiceEnabled(view, "Staple", "None"));
  EXPECT_EQ(Current(view, "Staple"), "1UpperLeft");
}

TEST(DialogRepair, CheckBoxMovesOffAForbiddenChoice) {
  // Offset stacking is saved on; uncollated copies forbid it.
  DialogOptions options;
  options.settings = kData + "/offset-on.plist";
  auto allowed = OpenDialog(options);
  EXPECT_EQ(Current(View(*allowed, "Finishing"), "Offset"), "True");
  allowed.reset();

  options.collate = false;
  auto dialog = OpenDialog(options);
  const PaneView view = View(*dialog, "Finishing");
  EXPECT_EQ(Current(view, "Offset"), "False");
  EXPECT_FALSE(FindControl(view, "Offset")->enabled);
  dialog->SyncAll();
  const std::vector<KeywordChoice> jobOptions = dialog->JobOptions("");
  EXPECT_NE(std::find(jobOptions.begin(), jobOptions.end(), KeywordChoice{"Offset", "False"}),
            jobOptions.end());
}

// One-sided printing is the Duplex choice "No" in some PPDs and "None" in most, the shipped
// one included: a constraint on it must act whichever the PPD uses, and the job option must
// name the PPD's own choice. Each case is the shipped PPD with a constraint between one-sided
// printing and two-staple finishing.
struct OneSided {
  std::string name;
  PpdEdits replacements;
  std::string constrained;    // the Duplex choice the constraint names
  std::optional<int> duplex;  // --duplex (1 none, 2 long edge); unset: the PPD's default
  bool stapleGreyed;          // Staple=2Left is greyed out in Finishing
  std::string jobOption;      // the Duplex job option
};

void PrintTo(const OneSided& c, std::ostream* os) {
  *os << c.name;
}

class DialogOneSided : public ::testing::TestWithParam<OneSided> {};

TEST_P(DialogOneSided, ConstraintOnTheOneSidedChoiceActs) {
  const OneSided& c = GetParam();
  const DerivedPpd ppd(
      c.replacements, "*UIConstraints: *Duplex " + c.constrained +
                          " *Staple 2Left\n*UIConstraints: *Staple 2Left *Duplex " + c.constrained +
                          "\n");
  DialogOptions options;
  options.duplex = c.duplex;
  auto dialog = OpenDialog(options, ppd.path());
  const PaneView view = View(*dialog, "Finishing");
  EXPECT_EQ(ItemEnabled(view, "Staple", "2Left"), !c.stapleGreyed);
  EXPECT_TRUE(ItemEnabled(view, "Staple", "2Right"));
  dialog->SyncAll();
  const std::vector<KeywordChoice> jobOptions = dialog->JobOptions("");
  EXPECT_NE(std::find(jobOptions.begin(), jobOptions.end(), KeywordChoice{"Duplex", c.jobOption}),
            jobOptions.end())
      << c.jobOption;
}

const PpdEdits kShipped = {};
// One-sided printing called "No".
const PpdEdits kNo = {{"*DefaultDuplex:", "*DefaultDuplex: No"},
                      {"*Duplex None/", "*Duplex No/Off: \"<</Duplex false>>setpagedevice\""}};
// Both names, "None" first in the PPD.
const PpdEdits kBoth = {{"*Duplex None/",
                         "*Duplex None/Off: \"<</Duplex false>>setpagedevice\"\n"
                         "*Duplex No/One-Sided: \"<</Duplex false>>setpagedevice\""}};

INSTANTIATE_TEST_SUITE_P(
    Names, DialogOneSided,
    ::testing::Values(OneSided{"ShippedOneSided", kShipped, "None", 1, true, "None"},
                      OneSided{"ShippedDefault", kShipped, "None", std::nullopt, true, "None"},
                      OneSided{"ShippedLongEdge", kShipped, "None", 2, false, "DuplexNoTumble"},
                      OneSided{"NoOneSided", kNo, "No", 1, true, "No"},
                      OneSided{"NoDefault", kNo, "No", std::nullopt, true, "No"},
                      OneSided{"NoLongEdge", kNo, "No", 2, false, "DuplexNoTumble"},
                      // "No" is looked up first: the constraint on "None" does not apply.
                      OneSided{"BothConstraintOnNone", kBoth, "None", 1, false, "No"},
                      OneSided{"BothConstraintOnNo", kBoth, "No", 1, true, "No"}),
    [](const ::testing::TestParamInfo<OneSided>& param) { return param.param.name; });

}  // namespace
}  // namespace vq::host::testing
