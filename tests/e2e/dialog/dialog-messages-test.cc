// What the built vqdialog says to the person at the command line: refusals that name what
// blocks a choice and what to do, the valid names and the nearest one for a name the PPD lacks,
// names in any letter case, the JSON of a disabled choice's blocker, of the job options, of
// --help and --version, and the texts of choices as the PPD gives them.
#include <cups/ppd.h>

#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "dialog-fixture.h"
#include "tests/e2e/support/cups-options.h"

namespace vq::host::testing {
namespace {

using vq::e2e::ParseOptions;

class DialogMessages : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(home_.ok()) << home_.error(); }

  // vqdialog with a home of its own, so that no saved defaults of the running user take part.
  ProgramRun Dialog(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {VQ_TEST_VQDIALOG};
    argv.insert(argv.end(), args.begin(), args.end());
    testsupport::RunOptions options;
    options.environment = {{"HOME", home_.str()}, {"CUPS_SERVER", "/nonexistent"}};
    options.unset_environment = {"LPDEST", "PRINTER"};
    return testsupport::RunProgram(argv, options);
  }

  testsupport::TempFolder home_{"vqdialog-home"};
};

TEST_F(DialogMessages, RefusalsSayWhatBlocksAChoiceAndWhatToDo) {
  struct Case {
    std::vector<std::string> args;
    std::string message;  // the whole of standard error
  };
  const std::vector<Case> cases = {
      {{"--choose", "MediaType=Transparency", "--choose", "Staple=2Left"},
       "vqdialog: Staple=2Left is not available: Paper Type is Transparency (choose another "
       "paper type first)\n"},
      // Any letter case finds the choice; the message spells it as the PPD does.
      {{"--choose", "mediatype=transparency", "--choose", "staple=2left"},
       "vqdialog: Staple=2Left is not available: Paper Type is Transparency (choose another "
       "paper type first)\n"},
      {{"--installed", "OptionFinisher=None", "--choose", "Staple=2Left"},
       "vqdialog: Staple=2Left is not available: Finisher is Not Installed (an installed option "
       "the administrator set)\n"},
      // The PPD's default finisher staples but cannot saddle-stitch.
      {{"--choose", "Staple=Saddle"},
       "vqdialog: Staple=Saddle is not available: Finisher is Staple Finisher (an installed "
       "option the administrator set)\n"},
      // Hold Location means something only for a held job.
      {{"--choose", "HoldLocT4410=Engine"},
       "vqdialog: HoldLocT4410=Engine is not available: Print Mode is Normal (choose another "
       "print mode first)\n"},
      {{"--choose", "Staple=2Lefy"},
       "vqdialog: Staple=2Lefy: the PPD has no choice 2Lefy for Staple; did you mean 2Left? The "
       "choices of Staple: None, 1UpperLeft, 1UpperRight, 2Left, 2Top, 2Right, Saddle\n"},
      {{"--paper", "A44"},
       "vqdialog: the PPD has no paper \"A44\"; did you mean A4? The choices: A4, A3, A5, B4, B5, "
       "Letter, Legal, Tabloid, SRA3, ARCHB, Postcard, Env10\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("options");
    const ProgramRun run = Dialog(args);
    EXPECT_EQ(run.exit_status, 1) << c.message;
    EXPECT_EQ(run.err, c.message);
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
  // An unknown option is listed with the options the panes show, the nearest first.
  const ProgramRun unknown = Dialog({"--choose", "Stapel=2Left", "options"});
  EXPECT_EQ(unknown.exit_status, 1);
  EXPECT_EQ(unknown.err.rfind("vqdialog: Stapel=2Left: the PPD has no option Stapel; did you mean "
                              "Staple? The options the panes show: MediaType, ",
                              0),
            0u)
      << unknown.err;
  EXPECT_NE(unknown.err.find(", Staple, "), std::string::npos) << unknown.err;
  // Without a near name the list still starts a sentence of its own.
  const ProgramRun far = Dialog({"--choose", "Zzzzzzzzzzzz=1", "options"});
  EXPECT_EQ(far.err.rfind("vqdialog: Zzzzzzzzzzzz=1: the PPD has no option Zzzzzzzzzzzz. The "
                          "options the panes show: MediaType, ",
                          0),
            0u)
      << far.err;
}

TEST_F(DialogMessages, NamesMatchInAnyLetterCaseAndByDisplayText) {
  const ProgramRun run =
      Dialog({"--paper", "a4", "--source", "tray2", "--choose", "staple=2left", "--choose",
              "MediaType=tab stock", "--choose", "printmodet4410=hold", "options"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const auto options = ParseOptions(run.out);
  EXPECT_EQ(options.at("PageSize"), "A4");
  EXPECT_EQ(options.at("InputSlot"), "Tray2");
  EXPECT_EQ(options.at("Staple"), "2Left");
  EXPECT_EQ(options.at("MediaType"), "Tab");
  EXPECT_EQ(options.at("PrintModeT4410"), "Hold");

  // Two choices that differ only in case leave a name in a third spelling unmatched.
  const DerivedPpd ppd({},
                       "*OpenUI *VQCaseTest/Case Test: PickOne\n"
                       "*DefaultVQCaseTest: Low\n*VQCaseTest Low/Quiet: \"\"\n"
                       "*VQCaseTest LOW/Loud: \"\"\n*CloseUI: *VQCaseTest\n");
  const ProgramRun ambiguous =
      Dialog({"--ppd", ppd.path(), "--choose", "VQCaseTest=low", "options"});
  EXPECT_EQ(ambiguous.exit_status, 1);
  EXPECT_NE(ambiguous.err.find("the PPD has no choice low for VQCaseTest"), std::string::npos)
      << ambiguous.err;
}

TEST_F(DialogMessages, DisabledChoicesCarryTheirBlockerInJson) {
  const ProgramRun run = Dialog({"--installed", "OptionFinisher=None", "--choose",
                                 "MediaType=Transparency", "--json", "show"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const nlohmann::json document = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_FALSE(document.is_discarded()) << run.out;

  // libcups, marking the same PPD with the same choices, finds each named blocker among the
  // options that conflict with the disabled choice.
  ppd_file_t* ppd = ppdOpenFile(kProjectPpd.c_str());
  ASSERT_NE(ppd, nullptr);
  ppdMarkDefaults(ppd);
  ppdMarkOption(ppd, "OptionFinisher", "None");
  ppdMarkOption(ppd, "MediaType", "Transparency");
  int disabled = 0;
  int installed = 0;
  for (const auto& pane : document["panes"]) {
    for (const auto& control : pane["controls"]) {
      for (const auto& choice : control.value("choices", nlohmann::json::array())) {
        if (choice["enabled"] == true) {
          EXPECT_FALSE(choice.contains("reason")) << choice;
          continue;
        }
        ++disabled;
        ASSERT_TRUE(choice["reason"].is_string()) << choice;
        const auto& blocker = choice["blocked_by"];
        if (blocker.is_null()) continue;
        // A constraint that names an option without a choice leaves its "off" choice alone in
        // libcups's reading, while the panes grey out every item: only the others are compared.
        const std::string own = choice["keyword"];
        if (own == "None" || own == "Off" || own == "False") continue;
        const std::string keyword = blocker["keyword"];
        const std::string blocking = blocker["choice"];
        installed += blocker["installed"] == true ? 1 : 0;
        EXPECT_EQ(blocker["installed"] == true, keyword.rfind("Option", 0) == 0) << choice;
        cups_option_t* conflicts = nullptr;
        const int count = cupsGetConflicts(ppd, control["keyword"].get<std::string>().c_str(),
                                           own.c_str(), &conflicts);
        EXPECT_STREQ(cupsGetOption(keyword.c_str(), count, conflicts), blocking.c_str())
            << control["keyword"] << "=" << choice["keyword"] << " " << blocker;
        cupsFreeOptions(count, conflicts);
      }
    }
  }
  ppdClose(ppd);
  EXPECT_GT(disabled, 0);
  EXPECT_GT(installed, 0);

  const ProgramRun text = Dialog({"--choose", "MediaType=Transparency", "--json", "show"});
  ASSERT_EQ(text.exit_status, 0) << text.err;
  const nlohmann::json shown = nlohmann::json::parse(text.out, nullptr, false);
  bool found = false;
  for (const auto& pane : shown["panes"]) {
    for (const auto& control : pane["controls"]) {
      if (control.value("keyword", "") != "Staple") continue;
      for (const auto& choice : control["choices"]) {
        if (choice["keyword"] != "2Left") continue;
        found = true;
        EXPECT_EQ(choice["reason"], "Paper Type is Transparency (choose another paper type first)");
        EXPECT_EQ(choice["blocked_by"],
                  (nlohmann::json{
                      {"keyword", "MediaType"}, {"choice", "Transparency"}, {"installed", false}}));
      }
    }
  }
  EXPECT_TRUE(found) << text.out;

  // A pop-up greyed out as a whole by its pane carries the noted cause itself.
  bool holdLocation = false;
  for (const auto& pane : shown["panes"]) {
    for (const auto& control : pane["controls"]) {
      if (control.value("keyword", "") != "HoldLocT4410") continue;
      holdLocation = true;
      EXPECT_EQ(control["enabled"], false);
      EXPECT_EQ(control["reason"], "Print Mode is Normal (choose another print mode first)");
      EXPECT_EQ(control["blocked_by"],
                (nlohmann::json{
                    {"keyword", "PrintModeT4410"}, {"choice", "Normal"}, {"installed", false}}));
    }
  }
  EXPECT_TRUE(holdLocation) << text.out;
}

TEST_F(DialogMessages, OptionsHelpAndVersionSpeakJson) {
  const ProgramRun text = Dialog({"--choose", "Staple=2Left", "--title", "Q3 \"plan\"", "options"});
  const ProgramRun json =
      Dialog({"--choose", "Staple=2Left", "--title", "Q3 \"plan\"", "--json", "options"});
  ASSERT_EQ(text.exit_status, 0) << text.err;
  ASSERT_EQ(json.exit_status, 0) << json.err;
  const nlohmann::json object = nlohmann::json::parse(json.out, nullptr, false);
  ASSERT_TRUE(object.is_object()) << json.out;
  std::map<std::string, std::string> fromJson;
  for (const auto& [name, value] : object.items()) fromJson[name] = value.get<std::string>();
  EXPECT_EQ(fromJson, ParseOptions(text.out));

  const ProgramRun version = Dialog({"--version"});
  const ProgramRun versionJson = Dialog({"--version", "--json"});
  ASSERT_EQ(version.exit_status, 0);
  const nlohmann::json versionObject = nlohmann::json::parse(versionJson.out, nullptr, false);
  ASSERT_TRUE(versionObject.is_object()) << versionJson.out;
  EXPECT_EQ(versionObject["program"], "vqdialog");
  EXPECT_EQ(version.out, "vqdialog " + versionObject["version"].get<std::string>() + "\n");

  // Every option --help lists is one the program takes, and README's usage names it.
  const ProgramRun help = Dialog({"--help", "--json"});
  ASSERT_EQ(help.exit_status, 0);
  const nlohmann::json helpObject = nlohmann::json::parse(help.out, nullptr, false);
  ASSERT_TRUE(helpObject.is_object()) << help.out;
  const std::string readme = testsupport::ReadFile(VQ_TEST_README).value_or("");
  const std::string helpText = Dialog({"--help"}).out;
  for (const auto& option : helpObject["options"]) {
    const std::string name = option["option"];
    EXPECT_NE(helpText.find("  " + name), std::string::npos) << name;
    EXPECT_EQ(Dialog({name}).err.find("unknown option"), std::string::npos) << name;
    if (name != "--help" && name != "--version" && name != "-o") {
      EXPECT_NE(readme.find("[" + name), std::string::npos) << name << " in README's usage";
    }
  }
  for (const char* name : {"--queue", "--filter", "--scale-to-paper"}) {
    EXPECT_NE(helpText.find(name), std::string::npos) << name;
  }
}

TEST_F(DialogMessages, AChoiceTheDialogChangedIsToldWithWhy) {
  // Secure Print needs a held job: the dialog changes the print mode and says so on standard
  // error; that follows the user's own choice, so the job options are still written.
  const std::vector<std::string> choices = {"--choose", "VQSecurePrintT4410=True", "--type",
                                            "secureKey=4410"};
  std::vector<std::string> args = choices;
  args.push_back("options");
  const ProgramRun run = Dialog(args);
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err,
            "vqdialog: Print Mode changed from Normal to Hold: Normal cannot be used while Secure "
            "Print is On.\nvqdialog: Hold Location changed to Engine: it goes with Secure Print "
            "On.\n");
  EXPECT_EQ(ParseOptions(run.out)["PrintModeT4410"], "Hold");

  args = choices;
  args.insert(args.end(), {"--json", "show"});
  const ProgramRun show = Dialog(args);
  ASSERT_EQ(show.exit_status, 0) << show.err;
  const nlohmann::json document = nlohmann::json::parse(show.out, nullptr, false);
  ASSERT_TRUE(document.is_object()) << show.out;
  ASSERT_EQ(document["changed"].size(), 2u) << show.out;
  const nlohmann::json& change = document["changed"][0];
  EXPECT_EQ(change["keyword"], "PrintModeT4410");
  EXPECT_EQ(change["choice"], "Hold");
  EXPECT_EQ(change["text"], "Hold");
  EXPECT_EQ(change["label"], "Print Mode");
  EXPECT_EQ(change["was"]["choice"], "Normal");
  EXPECT_EQ(change["reason"], "Normal cannot be used while Secure Print is On");
  EXPECT_EQ(document["changed"][1]["keyword"], "HoldLocT4410");
  EXPECT_EQ(document["changed"][1]["was"]["choice"], "");
  EXPECT_EQ(document["changed"][1]["reason"], "it goes with Secure Print On");
  // A choice a later one rules out is told with what rules it out: leaving the Security pane
  // with the key empty switches Secure Print off and the print mode back.
  const ProgramRun alert =
      Dialog({"--choose", "VQSecurePrintT4410=True", "--choose", "Staple=2Left", "show"});
  EXPECT_NE(alert.err.find("vqdialog: Secure Print changed from On to Off. Secure Print has been "
                           "turned off"),
            std::string::npos)
      << alert.err;
  // Nothing changed by itself: an empty list.
  const ProgramRun plain = Dialog({"--choose", "Staple=2Left", "--json", "show"});
  EXPECT_EQ(nlohmann::json::parse(plain.out, nullptr, false)["changed"], nlohmann::json::array());
}

TEST_F(DialogMessages, SmallWords) {
  // A check box that blocks a choice is turned off, not "chosen".
  const ProgramRun secure =
      Dialog({"--choose", "PrintModeT4410=Hold", "--choose", "VQSecurePrintT4410=True", "--type",
              "secureKey=4410", "--choose", "PrintModeT4410=Normal", "options"});
  EXPECT_EQ(secure.exit_status, 1);
  EXPECT_NE(secure.err.find("PrintModeT4410=Normal is not available: Secure Print is On (turn "
                            "Secure Print off first)"),
            std::string::npos)
      << secure.err;
  // The text of show gives the reason of every greyed-out choice.
  const ProgramRun show = Dialog({"--choose", "MediaType=Transparency", "show"});
  ASSERT_EQ(show.exit_status, 0) << show.err;
  EXPECT_NE(show.out.find("2Left \"2 Staples Left\" (disabled)\n        why: Paper Type is "
                          "Transparency (choose another paper type first)\n"),
            std::string::npos)
      << show.out;
  // A malformed line: one line naming the slip, the nearest option and where the usage is.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--chose", "Staple=2Left", "show"},
       "vqdialog: unknown option --chose; did you mean --choose? (vqdialog --help lists the "
       "options and commands)\n"},
      {{"--choose", "Staple=2Left", "prnt"},
       "vqdialog: unknown command \"prnt\"; did you mean print? (vqdialog --help lists the "
       "options and commands)\n"},
      {{"--frobnicate", "show"},
       "vqdialog: unknown option --frobnicate (vqdialog --help lists the options and "
       "commands)\n"},
      {{"--duplex", "both", "show"},
       "vqdialog: --duplex takes none, long or short, not \"both\" (vqdialog --help lists the "
       "options and commands)\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = Dialog(c.args);
    EXPECT_EQ(run.exit_status, 2) << c.message;
    EXPECT_EQ(run.err, c.message);
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

TEST_F(DialogMessages, ServeRefusesADocumentThePrinterCannotTakeAtStart) {
  testsupport::TempFolder folder{"vqdialog-serve"};
  ASSERT_TRUE(folder.ok()) << folder.error();
  const std::string notes = folder.str() + "/notes.txt";
  std::ofstream(notes) << "meeting notes\n";
  const std::string out = folder.str() + "/out.prn";
  for (const char* command : {"print", "serve"}) {
    const ProgramRun run = Dialog({command, notes, "-o", out});
    EXPECT_EQ(run.exit_status, 1) << command;
    EXPECT_EQ(run.err, "vqdialog: cannot print " + notes +
                           ": it is plain text; the printer takes PostScript or PDF\n")
        << command;
    EXPECT_TRUE(run.out.empty()) << command << ": " << run.out;  // no page address
  }
}

TEST_F(DialogMessages, ChoicesShowTheTextTheJobUses) {
  // The Time Format texts hold a colon, written in the PPD as a hex substring: libcups reads
  // the same texts.
  ppd_file_t* ppd = ppdOpenFile(kProjectPpd.c_str());
  ASSERT_NE(ppd, nullptr);
  const ppd_option_t* timeFormat = ppdFindOption(ppd, "DateStampTimeStyle");
  ASSERT_NE(timeFormat, nullptr);
  std::string expected;
  for (int k = 0; k < timeFormat->num_choices; ++k) {
    expected += std::string("      ") + timeFormat->choices[k].choice + " \"" +
                timeFormat->choices[k].text + "\"\n";
  }
  ppdClose(ppd);
  const ProgramRun show = Dialog({"--choose", "DateStampTimeStyle=HHMM", "show"});
  ASSERT_EQ(show.exit_status, 0) << show.err;
  EXPECT_NE(expected.find("\"hh:mm\""), std::string::npos) << expected;
  EXPECT_NE(show.out.find("    * HHMM \"hh:mm\"\n      HHMMSS \"hh:mm:ss\"\n"), std::string::npos)
      << show.out;

  // A held job shows the hold location the job goes to, and the job options name it.
  const ProgramRun held = Dialog({"--choose", "PrintModeT4410=Hold", "show"});
  ASSERT_EQ(held.exit_status, 0) << held.err;
  EXPECT_NE(held.out.find("Hold Location: pop-up, enabled, HoldLocT4410=Engine \"Engine\"\n"),
            std::string::npos)
      << held.out;
  const ProgramRun options = Dialog({"--choose", "PrintModeT4410=Hold", "options"});
  EXPECT_EQ(ParseOptions(options.out)["HoldLocT4410"], "Engine") << options.out;
}

}  // namespace
}  // namespace vq::host::testing
