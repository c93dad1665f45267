// vqdialog's submit command against a throw-away cupsd: choices made in the panes and keys
// typed in the Security pane reach the PJL header and the PostScript that the queue's backend
// receives, every job option reaches the filter with the text the dialog gave it, and refusals
// end with a message and status 1.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/e2e/cups/cupsd-sandbox.h"
#include "tests/e2e/cups/ipp-job.h"
#include "tests/e2e/cups/shared-queue.h"
#include "tests/e2e/support/cups-options.h"
#include "tests/e2e/support/envelope-oracle.h"
#include "tests/e2e/support/pjl-lines.h"
#include "tests/support/loopback-port.h"
#include "tests/support/run-program.h"
#include "tests/support/temp-folder.h"

namespace vq::e2e {
namespace {

namespace fs = std::filesystem;
using testsupport::MergedOutput;
using testsupport::ProgramRun;
using testsupport::RunProgram;
using vq::e2e::PjlLineValue;
using vq::e2e::TestKeyMaterial;

const fs::path kDataDir = CupsTestDataDir();
const fs::path kDocument = kDataDir / "two-pages.ps";
constexpr std::string_view kQueue = "T4410";
constexpr std::string_view kClosedQueue = "T4410Closed";  // exists, but rejects jobs

using vq::e2e::ParseOptions;

// The options argument the scheduler gave the job's filters, from its debug log, where a
// backslash stands before each backslash and double quote. Empty when the log lacks it.
std::string FilterOptionsArgument(const std::string& log, int job_id) {
  const std::string marker = "[Job " + std::to_string(job_id) + "] argv[5]=\"";
  const std::size_t start = log.find(marker);
  if (start == std::string::npos) return {};
  std::string argument;
  for (std::size_t i = start + marker.size(); i < log.size() && log[i] != '\n'; ++i) {
    if (log[i] == '"') return argument;
    if (log[i] == '\\' && i + 1 < log.size()) ++i;
    argument += log[i];
  }
  return {};
}

class VqdialogSubmitTest : public ::testing::Test {
 protected:
  // One scheduler with two queues made from the project's PPD serves every suite.
  static void SetUpTestSuite() {
    if (SharedQueues::sandbox() != nullptr) return;  // set up by an earlier suite
    if (!SharedQueues::Start({std::string(kQueue), std::string(kClosedQueue)}, setup_error_)) {
      return;
    }
    const ProgramRun rejected = RunProgram(
        {"cupsreject", "-h", SharedQueues::sandbox()->server(), std::string(kClosedQueue)},
        MergedOutput());
    if (rejected.exit_status != 0) setup_error_ += "cupsreject failed:\n" + rejected.out;
  }

  void SetUp() override { ASSERT_TRUE(setup_error_.empty()) << setup_error_; }

  // Runs vqdialog with args; its standard output and error come together.
  static ProgramRun Dialog(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {VQ_VQDIALOG_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, MergedOutput());
  }

  // Submits the test document through the dialog with args; returns the job id it printed,
  // or 0 with a test failure.
  static int Submit(const std::vector<std::string>& args) {
    std::vector<std::string> argv = args;
    for (const std::string& word :
         {std::string("submit"), kDocument.string(), std::string("--queue"), std::string(kQueue),
          std::string("--server"), SharedQueues::sandbox()->server()}) {
      argv.push_back(word);
    }
    const ProgramRun submitted = Dialog(argv);
    const int id = std::atoi(submitted.out.c_str());
    EXPECT_EQ(submitted.exit_status, 0) << submitted.out;
    EXPECT_EQ(submitted.out, std::to_string(id) + "\n");  // the job id alone
    return submitted.exit_status == 0 && id > 0 ? id : 0;
  }

  // The bytes the backend received for a job (empty, with a failure, if none).
  static std::string Received(int id) { return SharedQueues::Received(id); }

  static std::string setup_error_;
};

std::string VqdialogSubmitTest::setup_error_;

// Choices made in the panes, with what the queue's backend must receive. The print mode and
// hold location come from saved settings, as the Security pane stores them in the ticket.
struct ChoicesCase {
  std::string name;
  std::vector<std::string> args;  // vqdialog's options
  std::string header;  // JOBNAME line to the switch to PostScript, less the USERNAME line
  std::vector<std::string> features;  // PPD features that pstops writes into the PostScript
};

void PrintTo(const ChoicesCase& choices, std::ostream* os) {
  *os << choices.name;
}

class ChoicesTest : public VqdialogSubmitTest, public ::testing::WithParamInterface<ChoicesCase> {};

TEST_P(ChoicesTest, ReachTheQueuesBackend) {
  const std::string stream = Received(Submit(GetParam().args));
  const std::size_t language = stream.find("@PJL ENTER LANGUAGE = POSTSCRIPT\n");
  const std::size_t jobname = stream.find("@PJL SET JOBNAME");
  ASSERT_NE(language, std::string::npos) << stream.substr(0, 600);
  ASSERT_LT(jobname, language) << stream.substr(0, 600);
  std::string header = GetParam().header;
  const std::string user = "@PJL SET USERNAME = \"" + std::string(cupsUser()) + "\"\n";
  header.insert(header.find('\n') + 1, user);
  EXPECT_EQ(stream.substr(jobname, language - jobname), header);
  for (const std::string& feature : GetParam().features) {
    EXPECT_NE(stream.find("%%BeginFeature: *" + feature + "\n"), std::string::npos) << feature;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Panes, ChoicesTest,
    ::testing::Values(ChoicesCase{"HoldAtControllerColourOffStapled",
                                  {"--settings", (kDataDir / "hold-at-controller.plist").string(),
                                   "--choose", "ColorConfig=None", "--choose", "TextScreen=2Line",
                                   "--choose", "ImageScreen=Stochastic", "--choose", "Staple=2Left",
                                   "--title", "Plan for Q3"},
                                  "@PJL SET JOBNAME = \"Plan for Q3\"\n"
                                  "@PJL SET VQCOETYPE = 2\n"
                                  "@PJL SET HOLD = VQHOLD\n"
                                  "@PJL SET HOLDLOC = CONTROLLER\n"
                                  "@PJL SET COLORCONFIG = \"OFF\"\n"
                                  "@PJL SET SCREEN1 = LINE2\n"
                                  "@PJL SET SCREEN2 = STOCHASTIC\n",
                                  {"Staple 2Left", "ColorConfig None", "PrintModeT4410 Hold"}},
                      ChoicesCase{"DefaultTitleDuplexPunched",
                                  {"--duplex", "long", "--choose", "Punch=2HoleLeft", "--choose",
                                   "TextScreen=1Line", "--choose", "ImageScreen=1Dot"},
                                  "@PJL SET JOBNAME = \"two-pages.ps\"\n"
                                  "@PJL SET VQCOETYPE = 2\n"
                                  // the Security pane's print mode, Normal
                                  "@PJL SET HOLD = OFF\n"
                                  "@PJL SET COLORCONFIG = \"DEVICE\"\n"
                                  "@PJL SET SCREEN1 = LINE1\n"
                                  "@PJL SET SCREEN2 = DOT1\n",
                                  {"Punch 2HoleLeft", "Duplex DuplexNoTumble"}}),
    [](const auto& param_info) { return param_info.param.name; });

// Values with blanks, quotes, a comma and a backslash, and "True", reach the filter as the
// options command prints them (lp would send True as a boolean, which the filter gets as
// "true").
TEST_F(VqdialogSubmitTest, EveryOptionReachesTheFilterWithItsText) {
  const std::vector<std::string> args = {"--settings",
                                         (kDataDir / "spool-with-note.plist").string(), "--title",
                                         "Budget \"final\", 2027 \\ v2"};
  std::vector<std::string> options_args = args;
  options_args.push_back("options");
  const ProgramRun printed = Dialog(options_args);
  ASSERT_EQ(printed.exit_status, 0) << printed.out;
  const std::map<std::string, std::string> expected = ParseOptions(printed.out);
  ASSERT_EQ(expected.at("VQJobNote"), "Draft \"B\", 007 \\ it's final");
  ASSERT_EQ(expected.at("Offset"), "True");

  const int id = Submit(args);
  const std::string stream = Received(id);
  EXPECT_NE(stream.find("@PJL SET JOBNAME = \"Budget 'final', 2027 \\ v2\"\n"), std::string::npos)
      << stream.substr(0, 600);
  EXPECT_NE(stream.find("@PJL SET SPOOL = ON\n"), std::string::npos) << stream.substr(0, 600);

  const std::string argument = FilterOptionsArgument(SharedQueues::sandbox()->ErrorLog(), id);
  ASSERT_FALSE(argument.empty()) << SharedQueues::sandbox()->ErrorLogTail();
  const std::map<std::string, std::string> received = ParseOptions(argument);
  for (const auto& [name, value] : expected) {
    ASSERT_TRUE(received.contains(name)) << name << "\n" << argument;
    EXPECT_EQ(received.at(name), value) << name;
  }
}

// Fields typed in the Security pane reach the queue's backend. The filter under the scheduler
// passes envelopes on without opening them, so only vqdialog is given the test's key material,
// and the test opens what the backend received with OpenSSL.
TEST_F(VqdialogSubmitTest, TypedSecurityFieldsReachTheBackend) {
  const TestKeyMaterial material(4410);
  const testsupport::TempFolder folder("vq-submit-keys", "/tmp");
  ASSERT_TRUE(folder.ok()) << folder.error();
  const fs::path dir = folder.path();
  ASSERT_TRUE(material.WriteFile(dir / "KeyMaterial.plist"));
  setenv("VQ_T4410_KEY_MATERIAL", (dir / "KeyMaterial.plist").c_str(), 1);
  setenv("VQ_T4410_PREFERENCES", (dir / "preferences.plist").c_str(), 1);
  // Two of the texts lose a character on the way in, which stops submit; what the fields kept
  // goes out through saved settings.
  const std::string saved = (dir / "kept.plist").string();
  const ProgramRun kept = Dialog({"--choose",
                                  "PrintModeT4410=Hold",
                                  "--choose",
                                  "VQSecurePrintT4410=True",
                                  "--type",
                                  "secureKey=Job-4410",
                                  "--choose",
                                  "VQAuthenticationT4410=True",
                                  "--user-type",
                                  "private",
                                  "--type",
                                  "userName=Ann \"A\" Lee",
                                  "--type",
                                  "userKey=Pass1234word",
                                  "--choose",
                                  "VQSectionManagementT4410=True",
                                  "--type",
                                  "sectionName=Sales01",
                                  "--type",
                                  "sectionKey=Acct-42",
                                  "--save-settings",
                                  saved,
                                  "show"});
  EXPECT_EQ(kept.exit_status, 0) << kept.out;
  const int id = Submit({"--settings", saved});
  unsetenv("VQ_T4410_KEY_MATERIAL");
  unsetenv("VQ_T4410_PREFERENCES");
  const std::string stream = Received(id);

  EXPECT_EQ(PjlLineValue(stream, "@PJL SET HOLD = "), "VQHOLD") << stream.substr(0, 800);
  EXPECT_EQ(PjlLineValue(stream, "@PJL SET VQUSERNAME = "), "Ann A Lee");
  EXPECT_EQ(PjlLineValue(stream, "@PJL SET VQSECTIONNAME = "), "Sales01");
  // The job key takes any ASCII character, a section key letters and digits only.
  const std::pair<const char*, const char*> keys[] = {{"@PJL SET HOLDKEY2 = ", "Job-4410"},
                                                      {"@PJL SET VQUSERKEY2 = ", "Pass1234word"},
                                                      {"@PJL SET VQSECTIONKEY2 = ", "Acct42"}};
  for (const auto& [prefix, key] : keys) {
    const std::optional<std::string> line = PjlLineValue(stream, prefix);
    ASSERT_TRUE(line) << prefix << "\n" << stream.substr(0, 800);
    EXPECT_EQ(*line, material.Envelope(key)) << prefix;
    EXPECT_EQ(material.Open(*line), key) << prefix;
  }
}

// Where the job cannot go, and the message that says so.
struct RefusalCase {
  std::string name;
  std::string queue;
  bool sandbox_server;  // the test's scheduler, or a loopback port bound and not listening
  std::string message;  // the start of the message; SERVER stands for the server's address
};

void PrintTo(const RefusalCase& refusal, std::ostream* os) {
  *os << refusal.name;
}

class RefusalTest : public VqdialogSubmitTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, IsReportedWithStatusOne) {
  // A port this test holds without listening: a connection to it is refused whatever else runs
  // on the machine.
  const testsupport::ClosedLoopbackPort closed;
  ASSERT_NE(closed.port(), 0);
  const std::string server = GetParam().sandbox_server
                                 ? SharedQueues::sandbox()->server()
                                 : "127.0.0.1:" + std::to_string(closed.port());
  const ProgramRun run =
      Dialog({"submit", kDocument.string(), "--queue", GetParam().queue, "--server", server});
  std::string message = GetParam().message;
  if (const std::size_t at = message.find("SERVER"); at != std::string::npos) {
    message.replace(at, 6, server);
  }
  EXPECT_EQ(run.exit_status, 1) << run.out;
  EXPECT_EQ(run.out.rfind(message, 0), 0u) << run.out;
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;  // one line
}

INSTANTIATE_TEST_SUITE_P(
    Submit, RefusalTest,
    ::testing::Values(RefusalCase{"UnknownQueue", "Absent", true,
                                  "vqdialog: the queue Absent on SERVER refused"},
                      RefusalCase{"QueueRejectingJobs", std::string(kClosedQueue), true,
                                  "vqdialog: the queue T4410Closed on SERVER refused the job: "},
                      RefusalCase{"NoScheduler", std::string(kQueue), false,
                                  "vqdialog: cannot connect to the CUPS server SERVER ("}),
    [](const auto& param_info) { return param_info.param.name; });

// A job whose document the scheduler refuses (an empty file) is cancelled, not left waiting.
TEST_F(VqdialogSubmitTest, RefusedDocumentCancelsItsJob) {
  const ProgramRun run =
      Dialog({"submit", (kDataDir / "empty.ps").string(), "--queue", std::string(kQueue),
              "--server", SharedQueues::sandbox()->server()});
  const std::string prefix = "vqdialog: the queue T4410 on " + SharedQueues::sandbox()->server() +
                             " refused the document of job ";
  ASSERT_EQ(run.exit_status, 1) << run.out;
  ASSERT_EQ(run.out.rfind(prefix, 0), 0u) << run.out;
  const int id = std::atoi(run.out.c_str() + prefix.size());
  EXPECT_NE(run.out.find(" (job cancelled): "), std::string::npos) << run.out;
  EXPECT_EQ(WaitForJobEnd(SharedQueues::sandbox()->port(), id, 10), IPP_JSTATE_CANCELED)
      << "job " << id;
}

// Malformed submit command lines are refused before anything is sent (status 2).
TEST(VqdialogSubmitCommandLine, MalformedLinesAreRefused) {
  const std::string job = kDocument.string();
  const std::vector<std::vector<std::string>> lines = {
      {"submit", job},                                             // no queue
      {"submit", job, "--queue", "T4410/../admin"},                // not a queue name
      {"submit", job, "--queue", "T4410", "--server", "host:0"},   // port out of range
      {"submit", job, "--queue", "T4410", "--server", "::1:631"},  // IPv6 without brackets
      {"options", "--queue", "T4410"},                             // --queue is submit's
  };
  for (const auto& line : lines) {
    std::vector<std::string> argv = {VQ_VQDIALOG_PATH};
    argv.insert(argv.end(), line.begin(), line.end());
    const ProgramRun run = RunProgram(argv, MergedOutput());
    EXPECT_EQ(run.exit_status, 2) << line[line.size() - 1] << "\n" << run.out;
    EXPECT_EQ(run.out.rfind("vqdialog: ", 0), 0u) << run.out;
  }
}

}  // namespace
}  // namespace vq::e2e
