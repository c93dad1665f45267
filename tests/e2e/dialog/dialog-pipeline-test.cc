// vqdialog print writes what a PPD queue sends: for the options `vqdialog options` prints, the
// PPD's feature sections in the printed stream are the ones CUPS's own pstops writes for the same
// PPD, options and document; and the dialog's general settings obey the installed units.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "dialog-fixture.h"

namespace vq::host::testing {
namespace {

// CUPS's PostScript filter, where the installed CUPS keeps its filters.
std::string PstopsPath() {
  const ProgramRun serverbin = testsupport::RunProgram({"cups-config", "--serverbin"});
  if (serverbin.exit_status != 0) return {};
  return serverbin.out.substr(0, serverbin.out.find_last_not_of('\n') + 1) + "/filter/pstops";
}

// Every "%%BeginFeature:" section of a stream, its code and "%%EndFeature" line included.
std::multiset<std::string> FeatureSections(const std::string& stream) {
  std::multiset<std::string> sections;
  const std::string begin = "%%BeginFeature:";
  const std::string end = "%%EndFeature\n";
  for (std::size_t at = stream.find(begin); at != std::string::npos;
       at = stream.find(begin, at + 1)) {
    const std::size_t stop = stream.find(end, at);
    if (stop == std::string::npos) break;
    sections.insert(stream.substr(at, stop + end.size() - at));
  }
  return sections;
}

class DialogPipeline : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok()) << folder_.error();
    job_ = folder_.Path("job.ps").string();
    ASSERT_TRUE(testsupport::WriteFile(
        job_,
        "%!PS-Adobe-3.0\n%%Pages: 2\n%%EndComments\n%%BeginProlog\n%%EndProlog\n%%Page: 1 1\n"
        "(one) show showpage\n%%Page: 2 2\n(two) show showpage\n%%EOF\n"));
  }

  testsupport::TempFolder folder_{"vqdialog-pipeline"};
  std::string job_;
};

TEST_F(DialogPipeline, FeatureSectionsAreThoseOfPstops) {
  const std::string pstops = PstopsPath();
  ASSERT_FALSE(pstops.empty());
  struct Case {
    const char* named;
    std::vector<std::string> args;
    const char* feature;  // a section the case must have
  };
  const std::vector<Case> cases = {
      {"the PPD's defaults", {}, "%%BeginFeature: *PageSize A4\n"},
      {"A3, long edge, stapled",
       {"--paper", "A3", "--duplex", "long", "--choose", "Staple=2Left"},
       "%%BeginFeature: *Duplex DuplexNoTumble\n"},
      {"a tray and a paper type",
       {"--source", "Tray2", "--choose", "MediaType=Coated"},
       "%%BeginFeature: *MediaType Coated\n"},
      {"short edge, uncollated, letter",
       {"--paper", "Letter", "--duplex", "short", "--collate", "off"},
       "%%BeginFeature: *PageSize Letter\n"},
      {"held, screens, no colour configuration",
       {"--choose", "PrintModeT4410=HoldPrint", "--choose", "TextScreen=2Line", "--choose",
        "ImageScreen=Stochastic", "--choose", "ColorConfig=None"},
       "%%BeginFeature: *PrintModeT4410 HoldPrint\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> options_args = c.args;
    options_args.push_back("options");
    const ProgramRun options = RunVqdialog(options_args);
    ASSERT_EQ(options.exit_status, 0) << c.named << "\n" << options.err;
    const std::string option_text = options.out.substr(0, options.out.find('\n'));

    const std::string out = folder_.Path("out.prn").string();
    std::vector<std::string> print_args = c.args;
    for (const std::string& arg : {std::string("print"), job_, std::string("-o"), out}) {
      print_args.push_back(arg);
    }
    const ProgramRun print = RunVqdialog(print_args);
    ASSERT_EQ(print.exit_status, 0) << c.named << "\n" << print.err;
    const std::string stream = testsupport::ReadFile(out).value_or("");

    const ProgramRun reference = testsupport::RunProgram(
        {"env", "PPD=" + kProjectPpd, pstops, "1", "user", "job", "1", option_text, job_});
    ASSERT_EQ(reference.exit_status, 0) << c.named << "\n" << reference.err;

    const std::multiset<std::string> expected = FeatureSections(reference.out);
    EXPECT_EQ(
        std::count_if(expected.begin(), expected.end(),
                      [&](const std::string& section) { return section.rfind(c.feature, 0) == 0; }),
        1)
        << c.named << "\n"
        << reference.out;
    EXPECT_EQ(FeatureSections(stream), expected) << c.named << "\n" << option_text;
  }
}

// A paper source the administrator's installed units lack is refused as a choice of it in a pane
// would be, naming the unit; the same tray is taken once the unit is installed.
TEST_F(DialogPipeline, PaperSourceObeysTheInstalledUnits) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* said;  // on standard error when refused, in the options when taken
  };
  const std::vector<Case> cases = {
      {{"--source", "LCT", "options"},
       1,
       "InputSlot=LCT is not available: Large Capacity Tray is Not Installed (an installed "
       "option the administrator set)"},
      {{"--installed", "OptionTrays=False", "--source", "Tray3", "print", "JOB", "-o", "OUT"},
       1,
       "InputSlot=Tray3 is not available"},
      {{"--installed", "OptionLCT=True", "--source", "LCT", "options"}, 0, "InputSlot=LCT"},
      {{"--source", "Tray2", "options"}, 0, "InputSlot=Tray2"},
  };
  const std::string out = folder_.Path("refused.prn").string();
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    for (std::string& arg : args) arg = arg == "JOB" ? job_ : arg == "OUT" ? out : arg;
    const ProgramRun run = RunVqdialog(args);
    EXPECT_EQ(run.exit_status, c.status) << args.front() << " " << args[1] << "\n" << run.err;
    EXPECT_NE((c.status == 0 ? run.out : run.err).find(c.said), std::string::npos)
        << run.out << run.err;
    if (c.status != 0) {
      EXPECT_TRUE(run.out.empty()) << run.out;
    }
  }
  EXPECT_FALSE(testsupport::ReadFile(out).has_value());
}

// A filter program in the core's place has the job's options in its arguments, which every local
// user can read: a job with a section or user name, not only one with a key, is refused there.
TEST_F(DialogPipeline, FilterProgramIsRefusedForNamesAsForKeys) {
  const std::string out = folder_.Path("filtered.prn").string();
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const std::vector<Case> cases = {
      {{"--choose", "VQSectionManagementT4410=True", "--type", "sectionName=Sales01"}, 1},
      {{"--choose", "VQAuthenticationT4410=True", "--user-type", "private", "--type",
        "userName=ann"},
       1},
      {{"--choose", "TextScreen=2Line"}, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--filter", "/bin/true"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    for (const std::string& arg : {std::string("print"), job_, std::string("-o"), out}) {
      args.push_back(arg);
    }
    const ProgramRun run = RunVqdialog(args);
    EXPECT_EQ(run.exit_status, c.status) << c.args[1] << "\n" << run.err;
    EXPECT_EQ(run.err.find("would show the job's names, keys and passwords") != std::string::npos,
              c.status != 0)
        << run.err;
  }
}

}  // namespace
}  // namespace vq::host::testing
