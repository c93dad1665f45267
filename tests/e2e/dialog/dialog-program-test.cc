// The built vqdialog program as scripts use it: its commands, saved settings, refusals with
// their messages and exit statuses, and a job printed through VQFilter.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "dialog-fixture.h"

namespace vq::host::testing {
namespace {

// Fixture for tests that run vqdialog as a separate program and judge it only by its exit status,
// its two output streams and the files it writes. Each test gets its own temporary folder, so
// saved settings, scripts' input and print output of one test cannot meet those of another.
class DialogProgram : public ::testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so no test runs with dir_ still
  // empty and writes to the root folder.
  void SetUp() override {
    ASSERT_TRUE(folder_.ok()) << folder_.error();
    dir_ = folder_.str();
  }

  // A file that cannot be read gives an empty string, so a missing output shows up as a failed
  // search for its expected text in the calling test.
  static std::string Read(const std::string& path) {
    return testsupport::ReadFile(path).value_or("");
  }

  // Runs vqdialog with args, capturing its outputs.
  ProgramRun Dialog(const std::vector<std::string>& args) { return RunVqdialog(args); }

  testsupport::TempFolder folder_{"vqdialog-test"};
  std::string dir_;
};

TEST_F(DialogProgram, OptionsCommandPrintsTheJobOptions) {
  const ProgramRun run = Dialog({"--paper", "A3", "--collate", "off", "--duplex", "short",
                                 "--source", "Tray2", "--choose", "MediaType=Coated", "--choose",
                                 "Staple=None", "--title", "Year plan", "options"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  // The three strings are searched for one by one, so their order among each other is free. Within
  // the third, the order is fixed and the job name must end the line. The space after Coated and
  // None rules out a longer value with the same beginning.
  for (const char* expected : {"MediaType=Coated ", "Staple=None ",
                               "PageSize=A3 Collate=False Duplex=DuplexTumble "
                               "InputSlot=Tray2 "
                               "com.apple.print.JobInfo.PMJobName=\"Year plan\"\n"}) {
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
  }
}

TEST_F(DialogProgram, ScalingOntoAPaperPrintsOnIt) {
  const ProgramRun run = Dialog({"--paper", "A4", "--scale-to-paper", "US Letter", "options"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  // The scaling paper wins over --paper A4. It is given by its display name, US Letter, and
  // printed by its keyword, Letter. The spaces on both sides make the match cover the whole
  // option.
  EXPECT_NE(run.out.find(" PageSize=Letter "), std::string::npos) << run.out;
}

TEST_F(DialogProgram, ShowListsPanesControlsAndSummaries) {
  const ProgramRun text = Dialog({"--choose", "Staple=2Left", "show"});
  ASSERT_EQ(text.exit_status, 0) << text.err;
  EXPECT_NE(text.out.find("== Paper Setup (orvane.print.pde.T4410.Setup) =="), std::string::npos);
  EXPECT_NE(text.out.find("Staple: pop-up, enabled, Staple=2Left \"2 Staples Left\"\n"),
            std::string::npos)
      << text.out;
  // Transparency and two left staples exclude each other: RefusalsNameTheirChoice has the same
  // pair refused when both are chosen. Here only the staple is chosen, and the paper type stays
  // listed but disabled.
  EXPECT_NE(text.out.find("      Transparency \"Transparency\" (disabled)\n"), std::string::npos);
  EXPECT_NE(text.out.find("Summary:\n  Paper Type: Plain\n"), std::string::npos);

  const ProgramRun json = Dialog({"--json", "--choose", "Staple=2Left", "show"});
  ASSERT_EQ(json.exit_status, 0) << json.err;
  // Python's JSON reader, where the machine has one, takes the document as it is.
  if (std::system("command -v python3 >/dev/null 2>&1") == 0) {
    const std::string file = dir_ + "/show.json";
    // The unnamed stream closes at the end of the statement, so the whole document is on disk
    // before Python opens it.
    std::ofstream(file) << json.out;
    // Counts the controls of the first three panes, so adding or removing a control there means
    // changing these numbers. Panes after the third are not counted.
    const std::string check =
        "python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); "
        "assert [len(p[\"controls\"]) for p in d[\"panes\"]][:3]==[18,37,26]' '" +
        file + "'";
    // Text that is not JSON and a wrong count both end Python with a nonzero status, so either one
    // fails here.
    EXPECT_EQ(std::system(check.c_str()), 0) << json.out;
  }
  // With exceptions turned off, bad JSON gives a discarded value, and the next line can fail the
  // test with the output in its message.
  const nlohmann::json document = nlohmann::json::parse(json.out, nullptr, false);
  ASSERT_FALSE(document.is_discarded()) << json.out;
  // The document is const, so operator[] cannot add a missing key and needs it to be there. This
  // check must come before the loops.
  ASSERT_TRUE(document.contains("panes") && document["panes"].is_array());
  EXPECT_TRUE(document.contains("alerts"));
  bool chosen = false;
  bool summarised = false;
  for (const auto& pane : document["panes"]) {
    for (const auto& control : pane["controls"]) {
      // The keyword is compared first, so "current" is read only for the Staple control; controls
      // without a keyword fall back to an empty one. The whole object is compared, so an extra
      // member would also fail.
      chosen = chosen || (control.value("keyword", "") == "Staple" &&
                          control["current"] ==
                              nlohmann::json{{"keyword", "2Left"}, {"name", "2 Staples Left"}});
    }
    for (const auto& line : pane["summary"]) {
      summarised =
          summarised || line == nlohmann::json{{"title", "Staple"}, {"value", "2 Staples Left"}};
    }
  }
  EXPECT_TRUE(chosen) << json.out;
  EXPECT_TRUE(summarised) << json.out;
}

TEST_F(DialogProgram, ShowGivesAPopUpWithNoItemChosenAsNoChoice) {
  // Defaults that name no choice of their options leave those pop-ups at value 0: no item is
  // chosen, and the summary and the job options have nothing for them.
  const DerivedPpd ppd(PpdEdits{{"*DefaultStaple:", "*DefaultStaple: Bogus"},
                                {"*DefaultMediaType:", "*DefaultMediaType: Bogus"}});
  const ProgramRun options = Dialog({"--ppd", ppd.path(), "options"});
  ASSERT_EQ(options.exit_status, 0) << options.err;
  const ProgramRun text = Dialog({"--ppd", ppd.path(), "show"});
  ASSERT_EQ(text.exit_status, 0) << text.err;
  for (const std::string keyword : {"Staple", "MediaType"}) {
    EXPECT_EQ(options.out.find(" " + keyword + "="), std::string::npos) << options.out;
    // The job options use the keyword and the text listing uses the label, which differ for
    // MediaType.
    const std::string label = keyword == "Staple" ? "Staple" : "Paper Type";
    const std::size_t at = text.out.find("\n" + label + ": pop-up, enabled, no choice\n");
    ASSERT_NE(at, std::string::npos) << text.out;
    // None of its items is marked as the current one.
    const std::size_t items = text.out.find('\n', at + 1) + 1;
    // Moves end line by line over the lines indented by four spaces, which are the items of this
    // pop-up, and stops at the first line that is not.
    std::size_t end = items;
    while (text.out.compare(end, 4, "    ") == 0) end = text.out.find('\n', end) + 1;
    // At least one item must have been found, or the search for a mark below would pass on an
    // empty range.
    EXPECT_GT(end, items);
    // A current item starts with four spaces, a star and a space, as 1Dot does below; other items
    // have six spaces.
    EXPECT_EQ(text.out.substr(items, end - items).find("    * "), std::string::npos)
        << text.out.substr(items, end - items);
  }
  // The other controls keep their current choices.
  EXPECT_NE(text.out.find("\nText Screen: pop-up, enabled, TextScreen=1Dot \"1-Dot Screen\"\n"
                          "    * 1Dot \"1-Dot Screen\"\n"),
            std::string::npos)
      << text.out;

  const ProgramRun json = Dialog({"--json", "--ppd", ppd.path(), "show"});
  ASSERT_EQ(json.exit_status, 0) << json.err;
  const nlohmann::json document = nlohmann::json::parse(json.out, nullptr, false);
  ASSERT_FALSE(document.is_discarded()) << json.out;
  bool shown = false;
  for (const auto& pane : document["panes"]) {
    for (const auto& control : pane["controls"]) {
      if (control.value("keyword", "") != "Staple") continue;
      shown = true;
      // The key must be present and null; leaving it out is not accepted.
      EXPECT_TRUE(control.contains("current") && control["current"].is_null()) << control;
    }
  }
  EXPECT_TRUE(shown) << json.out;
  // Python's JSON reader, where the machine has one: against the shipped PPD (where a pane
  // may leave a disabled pop-up at no choice of its own accord), exactly the two pop-ups are
  // added to those with a null current choice; every other pop-up and check box keeps its
  // current keyword and name.
  const ProgramRun shipped = Dialog({"--json", "show"});
  ASSERT_EQ(shipped.exit_status, 0) << shipped.err;
  if (std::system("command -v python3 >/dev/null 2>&1") == 0) {
    const std::string file = dir_ + "/show.json", base = dir_ + "/shipped.json";
    std::ofstream(file) << json.out;
    std::ofstream(base) << shipped.out;
    // The first argument is the edited PPD's output, the second the shipped one's. If the shipped
    // set were {X}, the edited one must be {X, MediaType, Staple}. The line breaks are needed
    // because Python cannot take a def after a semicolon, and the script uses only double quotes
    // because the shell wraps it in single ones.
    const std::string check =
        "python3 -c 'import json,sys\n"
        "def shown(path):\n"
        "  d=json.load(open(path))\n"
        "  c=[c for p in d[\"panes\"] for c in p[\"controls\"] "
        "if c[\"kind\"] in (\"pop-up\", \"check box\")]\n"
        "  assert all(set(x[\"current\"])=={\"keyword\",\"name\"} "
        "for x in c if x[\"current\"] is not None)\n"
        "  return {x[\"keyword\"] for x in c if x[\"current\"] is None}\n"
        "assert shown(sys.argv[1])==shown(sys.argv[2])|{\"MediaType\",\"Staple\"}' '" +
        file + "' '" + base + "'";
    EXPECT_EQ(std::system(check.c_str()), 0) << json.out;
  }
}

TEST_F(DialogProgram, SavedSettingsComeBackInTheNextRun) {
  const std::string saved = dir_ + "/preset.plist";
  const ProgramRun first = Dialog({"--choose", "MediaType=Coated", "--choose", "TextScreen=2Line",
                                   "--save-settings", saved, "options"});
  ASSERT_EQ(first.exit_status, 0) << first.err;
  const std::string plist = Read(saved);
  EXPECT_NE(plist.find("<plist"), std::string::npos);
  EXPECT_NE(plist.find("<key>TextScreen</key>"), std::string::npos) << plist;
  // No --choose is given here, so choices equal to the first run's can only come from the saved
  // file.
  const ProgramRun second = Dialog({"--settings", saved, "options"});
  ASSERT_EQ(second.exit_status, 0) << second.err;
  EXPECT_EQ(second.out, first.out);
  EXPECT_NE(second.out.find("TextScreen=2Line"), std::string::npos);

  // A saved choice that the dialog's settings now forbid is moved off when the pane loads it.
  const ProgramRun offset =
      Dialog({"--choose", "Offset=True", "--save-settings", saved, "options"});
  ASSERT_EQ(offset.exit_status, 0) << offset.err;
  const ProgramRun forbidden = Dialog({"--settings", saved, "--collate", "off", "options"});
  // A saved choice that no longer fits is not an error: the run succeeds with Offset=False,
  // whereas a conflicting --choose ends with status 1.
  ASSERT_EQ(forbidden.exit_status, 0) << forbidden.err;
  EXPECT_NE(forbidden.out.find("Offset=False"), std::string::npos) << forbidden.out;
}

TEST_F(DialogProgram, RefusalsNameTheirChoice) {
  struct Case {
    std::vector<std::string> args;
    std::string named;
  };
  // The other model's PPD appears twice because each case checks one piece of text: first the
  // error number, then the sentence. Where two choices conflict, the message must name the later
  // one, Staple=2Left.
  const std::vector<Case> cases = {
      {{"--choose", "NoSuchOption=On", "options"}, "NoSuchOption"},
      {{"--choose", "Staple=Sideways", "options"}, "Sideways"},
      {{"--installed", "OptionFinisher=None", "--choose", "Staple=2Left", "options"},
       "Staple=2Left"},
      {{"--choose", "MediaType=Transparency", "--choose", "Staple=2Left", "options"},
       "Staple=2Left"},
      {{"--choose", "PageSize=A3", "options"}, "PageSize"},
      {{"--paper", "Napkin", "options"}, "Napkin"},
      {{"--source", "Drawer9", "options"}, "Drawer9"},
      {{"--installed", "OptionJetpack=True", "options"}, "OptionJetpack"},
      {{"--ppd", kData + "/other-model.ppd", "options"}, "-30891"},
      {{"--ppd", kData + "/other-model.ppd", "options"},
       "this PPD is not for the ORVANE corvel PRESS T4410"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = Dialog(c.args);
    EXPECT_EQ(run.exit_status, 1) << c.named;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    // Nothing may reach standard output on a refusal, so a script never takes partial options for
    // a result.
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
  // A word that --duplex does not know ends with status 2, apart from the status 1 of the refusals
  // above.
  EXPECT_EQ(Dialog({"--duplex", "twice", "show"}).exit_status, 2);
}

TEST_F(DialogProgram, PrintRunsTheJobThroughTheFilter) {
  const std::string job = dir_ + "/quarterly.ps";
  std::ofstream(job) << "%!PS-Adobe-3.0\n%%Pages: 1\nshowpage\n%%EOF\n";
  const std::string out = dir_ + "/out.prn";
  const ProgramRun run = Dialog({"--choose", "TextScreen=2Line", "--choose", "ColorConfig=None",
                                 "print", job, "-o", out, "--user", "alice"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const std::string stream = Read(out);
  // Searching backwards from position 0 can match only at the very start, so this tests a prefix.
  EXPECT_EQ(stream.rfind("\x1b%-12345X@PJL\n", 0), 0u) << stream;
  // The job name is the file's name without its folder, as no --title is given. TextScreen=2Line
  // becomes LINE2 and ColorConfig=None becomes "OFF". The last string also checks that the
  // document follows the language line directly.
  for (const char* line :
       {"@PJL SET JOBNAME = \"quarterly.ps\"\n", "@PJL SET SCREEN1 = LINE2\n",
        "@PJL SET COLORCONFIG = \"OFF\"\n", "@PJL ENTER LANGUAGE = POSTSCRIPT\n%!PS-Adobe-3.0\n"}) {
    EXPECT_NE(stream.find(line), std::string::npos) << line << stream;
  }
}

}  // namespace
}  // namespace vq::host::testing
