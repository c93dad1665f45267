// A real CUPS queue end to end: a throw-away cupsd with a queue made from the project's PPD, jobs
// submitted with lp, and checks on the bytes that reach the queue's backend after CUPS's pstops
// and VQFilter.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/cups/cupsd-sandbox.h"
#include "tests/e2e/cups/ipp-job.h"
#include "tests/e2e/cups/shared-queue.h"
#include "tests/support/file-text.h"
#include "tests/support/run-program.h"

namespace vq::e2e {
namespace {

namespace fs = std::filesystem;
using testsupport::MergedOutput;
using testsupport::ProgramRun;
using testsupport::RunProgram;

const fs::path kDataDir = CupsTestDataDir();
const fs::path kDocument = kDataDir / "two-pages.ps";
constexpr std::string_view kQueue = "T4410";
// A queue whose administrator set defaults for header options with lpadmin -o.
constexpr std::string_view kDefaultsQueue = "T4410-defaults";
// A queue with the T4410 queues' operation policy that the install step adds.
constexpr std::string_view kPrivateQueue = "T4410-private";
constexpr std::string_view kUel = "\x1b%-12345X";

// Hex text of a string's bytes, as the Security pane writes names.
std::string Hex(std::string_view text) {
  std::string hex;
  char digits[3];
  for (unsigned char c : text) {
    std::snprintf(digits, sizeof digits, "%02X", c);
    hex += digits;
  }
  return hex;
}

// The lines of a byte stream, each with its line end.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    end = end == std::string::npos ? bytes.size() : end + 1;
    lines.push_back(bytes.substr(start, end - start));
    start = end;
  }
  return lines;
}

class CupsQueueTest : public ::testing::Test {
 protected:
  // One scheduler with one queue serves every suite of the program.
  static void SetUpTestSuite() {
    if (!SharedQueues::Start(
            {std::string(kQueue), std::string(kDefaultsQueue), std::string(kPrivateQueue)},
            setup_error_) ||
        configured_) {
      return;
    }
    configured_ = true;
    for (const std::vector<std::string>& settings :
         {std::vector<std::string>{"-p", std::string(kDefaultsQueue), "-o", "PrintModeT4410=Spool",
                                   "-o", "ImageScreen=Stochastic", "-o", "ColorConfig=None"},
          std::vector<std::string>{"-p", std::string(kPrivateQueue), "-o",
                                   "printer-op-policy=orvane-t4410"}}) {
      std::vector<std::string> argv = {"lpadmin", "-h", SharedQueues::sandbox()->server()};
      argv.insert(argv.end(), settings.begin(), settings.end());
      const ProgramRun set = RunProgram(argv, MergedOutput());
      if (set.exit_status != 0) setup_error_ += "lpadmin failed:\n" + set.out;
    }
  }

  void SetUp() override { ASSERT_TRUE(setup_error_.empty()) << setup_error_; }

  // Submits the test document with lp (with lp_args before the document); returns the job id,
  // or 0 with a test failure.
  static int Submit(const std::string& title, const std::vector<std::string>& options,
                    std::string_view queue = kQueue, const std::vector<std::string>& lp_args = {}) {
    std::vector<std::string> argv = {
        "lp", "-h", SharedQueues::sandbox()->server(), "-d", std::string(queue), "-t", title};
    for (const std::string& option : options) {
      argv.push_back("-o");
      argv.push_back(option);
    }
    argv.insert(argv.end(), lp_args.begin(), lp_args.end());
    argv.push_back(kDocument.string());
    const ProgramRun submitted = RunProgram(argv, MergedOutput());
    const std::string prefix = "request id is " + std::string(queue) + "-";
    const std::size_t at = submitted.out.find(prefix);
    EXPECT_EQ(submitted.exit_status, 0) << submitted.out;
    EXPECT_NE(at, std::string::npos) << submitted.out;
    if (submitted.exit_status != 0 || at == std::string::npos) return 0;
    return std::atoi(submitted.out.c_str() + at + prefix.size());
  }

  // Submits a job and returns the bytes its backend received (empty, with a failure, if none).
  static std::string Print(const std::string& title, const std::vector<std::string>& options,
                           int* job_id = nullptr) {
    const int id = Submit(title, options);
    if (job_id != nullptr) *job_id = id;
    return SharedQueues::Received(id);
  }

  static std::string setup_error_;
  static bool configured_;
};

std::string CupsQueueTest::setup_error_;
bool CupsQueueTest::configured_ = false;

constexpr std::string_view kSecureKey = "00112233445566778899AABBCCDDEEFF";
constexpr std::string_view kSectionKey = "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF";
constexpr std::string_view kUserKey = "F0E0D0C0B0A090807060504030201000";

std::vector<std::string> SecurityOptions() {
  return {"PrintModeT4410=Hold",
          "HoldLocT4410=Controller",
          "VQSecurePrintT4410=True",
          "orvane.printers.T4410.secureKey=" + std::string(kSecureKey),
          "VQSectionManagementT4410=True",
          "orvane.printers.T4410.sectionName=" + Hex("Sales"),
          "orvane.printers.T4410.sectionKey=" + std::string(kSectionKey),
          "VQAuthenticationT4410=True",
          "orvane.printers.T4410.userType=private",
          "orvane.printers.T4410.userName=" + Hex("Jos\xC3\xA9"),
          "orvane.printers.T4410.userKey=" + std::string(kUserKey),
          "ColorConfig=None",
          "TextScreen=2Line",
          "ImageScreen=Stochastic"};
}

TEST_F(CupsQueueTest, HeaderCarriesTitleUserAndSecurityOptions) {
  const std::string stream = Print("Quarterly report", SecurityOptions());
  const std::string header = std::string(kUel) +
                             "@PJL\n"
                             "@PJL COMMENT \"HEADER ORVANE T4410/T3310 PS\"\n"
                             "@PJL COMMENT \"Driver version : 2.2.0\"\n"
                             "@PJL SET STRINGCODESET = UTF8\n"
                             "@PJL SET JOBNAME = \"Quarterly report\"\n"
                             "@PJL SET USERNAME = \"" +
                             std::string(cupsUser()) +
                             "\"\n"
                             "@PJL SET VQCOETYPE = 2\n"
                             "@PJL SET HOLD = VQHOLD\n"
                             "@PJL SET HOLDLOC = CONTROLLER\n"
                             "@PJL SET HOLDKEY2 = \"00112233445566778899AABBCCDDEEFF\"\n"
                             "@PJL SET VQSECTIONNAME = \"Sales\"\n"
                             "@PJL SET VQSECTIONKEY2 = \"A0A1A2A3A4A5A6A7A8A9AAABACADAEAF\"\n"
                             "@PJL SET VQUSERNAME = \"Jos\xC3\xA9\"\n"
                             "@PJL SET VQUSERKEY2 = \"F0E0D0C0B0A090807060504030201000\"\n"
                             "@PJL SET COLORCONFIG = \"OFF\"\n"
                             "@PJL SET SCREEN1 = LINE2\n"
                             "@PJL SET SCREEN2 = STOCHASTIC\n"
                             "@PJL ENTER LANGUAGE = POSTSCRIPT\n"
                             "%!PS-Adobe-3.0\n";
  EXPECT_EQ(stream.substr(0, header.size()), header);
  ASSERT_GE(stream.size(), kUel.size());
  EXPECT_EQ(stream.substr(stream.size() - kUel.size()), kUel);
}

// Print modes without secure print; HoldPrint never carries the job key.
struct PrintModeCase {
  std::string name;
  std::vector<std::string> options;
  std::string lines;  // what follows "@PJL SET VQCOETYPE = 2\n"
};

void PrintTo(const PrintModeCase& mode, std::ostream* os) {
  *os << mode.name;
}

class PrintModeTest : public CupsQueueTest, public ::testing::WithParamInterface<PrintModeCase> {};

TEST_P(PrintModeTest, GivesItsHoldAndSpoolLines) {
  const std::string stream = Print("Mode " + GetParam().name, GetParam().options);
  const std::string expected =
      "@PJL SET VQCOETYPE = 2\n" + GetParam().lines + "@PJL SET COLORCONFIG = \"DEVICE\"\n";
  EXPECT_NE(stream.find(expected), std::string::npos) << stream.substr(0, 600);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PrintModeTest,
    ::testing::Values(PrintModeCase{"Spool", {"PrintModeT4410=Spool"}, "@PJL SET SPOOL = ON\n"},
                      PrintModeCase{"Normal", {"PrintModeT4410=Normal"}, "@PJL SET HOLD = OFF\n"},
                      PrintModeCase{"HoldPrint",
                                    {"PrintModeT4410=HoldPrint", "VQSecurePrintT4410=True",
                                     "orvane.printers.T4410.secureKey=" + std::string(kSecureKey)},
                                    "@PJL SET HOLD = VQHOLDANDPRINT\n@PJL SET HOLDLOC = ENGINE\n"},
                      PrintModeCase{
                          "PublicUser",
                          {"VQAuthenticationT4410=true", "orvane.printers.T4410.userType=public",
                           "orvane.printers.T4410.userName=" + Hex("alice"),
                           "orvane.printers.T4410.userKey=" + std::string(kUserKey)},
                          // The queue's default print mode, Normal, stands in for the job's.
                          "@PJL SET HOLD = OFF\n@PJL SET VQUSERNAME = \"Public\"\n"}),
    [](const auto& param_info) { return param_info.param.name; });

// The page frames of a page layout, as "x y w h" with the placement scale in force.
struct Frame {
  float scale;
  float x, y, w, h;
};

std::vector<Frame> FramesOf(const std::string& stream) {
  std::vector<Frame> frames;
  float scale = 1.0f;
  for (const std::string& line : Lines(stream)) {
    float tx = 0, ty = 0, sx = 0, sy = 0;
    if (line.find("translate") != std::string::npos && line.find("scale") != std::string::npos &&
        std::sscanf(line.c_str(), "%f %f translate %f %f scale", &tx, &ty, &sx, &sy) == 4) {
      scale = sx;
    }
    Frame frame{scale, 0, 0, 0, 0};
    if (line.find("ESPrs") != std::string::npos && line.find("Stroke") == std::string::npos &&
        line.find("rectstroke") == std::string::npos &&
        std::sscanf(line.c_str(), "%f %f %f %f ESPrs", &frame.x, &frame.y, &frame.w, &frame.h) ==
            4) {
      frames.push_back(frame);
    }
  }
  return frames;
}

// The page-frame lines of a stream, line ends included.
std::vector<std::string> FrameLines(const std::string& stream) {
  std::vector<std::string> lines;
  for (const std::string& line : Lines(stream)) {
    if (line.find("ESPrs") != std::string::npos && line.find("Stroke") == std::string::npos &&
        line.find("rectstroke") == std::string::npos) {
      lines.push_back(line);
    }
  }
  return lines;
}

TEST_F(CupsQueueTest, NUpPageBordersFromPstopsAreMovedInwardByOneOverScale) {
  const std::string stream = Print("Two up", {"number-up=2", "page-border=single"});

  // What pstops writes for this layout on its own, run directly on the same document.
  const ProgramRun serverbin = RunProgram({"cups-config", "--serverbin"}, MergedOutput());
  ASSERT_EQ(serverbin.exit_status, 0);
  const std::string pstops =
      serverbin.out.substr(0, serverbin.out.find_last_not_of("\n") + 1) + "/filter/pstops";
  const ProgramRun direct =
      RunProgram({"env", std::string("PPD=") + VQ_T4410_PPD_PATH, pstops, "1", "user", "Two up",
                  "1", "number-up=2 page-border=single", kDocument.string()},
                 MergedOutput());
  ASSERT_EQ(direct.exit_status, 0) << direct.out;
  const std::vector<Frame> frames = FramesOf(direct.out);
  ASSERT_FALSE(frames.empty()) << direct.out;

  std::vector<std::string> expected;
  for (const Frame& f : frames) {
    ASSERT_LT(f.scale, 1.0f);  // two pages per sheet are scaled down
    const float d = 1.0f / f.scale;
    char line[160];
    std::snprintf(line, sizeof line, "%.2f %.2f %.2f %.2f ESPrs\r\n", f.x + d, f.y + d,
                  f.w + (-2 * d), f.h + (-2 * d));
    expected.emplace_back(line);
  }
  EXPECT_EQ(FrameLines(stream), expected);
  ASSERT_GE(stream.size(), kUel.size());
  EXPECT_EQ(stream.substr(stream.size() - kUel.size()), kUel);
}

TEST_F(CupsQueueTest, PstopsRunsBeforeVQFilter) {
  int id = 0;
  const std::string stream = Print("Order", {}, &id);
  // pstops writes the PPD's setup code into the document; the test document has none.
  EXPECT_NE(stream.find("%%BeginFeature: *PageSize A4"), std::string::npos);
  const std::string log =
      testsupport::ReadFile(SharedQueues::sandbox()->dir() / "log" / "error_log").value_or("");
  const std::string job = "[Job " + std::to_string(id) + "] Started filter ";
  const std::size_t pstops =
      log.find(job + (SharedQueues::sandbox()->dir() / "bin" / "filter" / "pstops").string());
  const std::size_t vqfilter =
      log.find(job + (SharedQueues::sandbox()->dir() / "bin" / "filter" / "VQFilter").string());
  ASSERT_NE(pstops, std::string::npos) << SharedQueues::sandbox()->ErrorLogTail();
  ASSERT_NE(vqfilter, std::string::npos) << SharedQueues::sandbox()->ErrorLogTail();
  EXPECT_LT(pstops, vqfilter);
}

// The scheduler keeps job options with the job; only the owner (and administrators) may read
// the credentials back, while ordinary options stay visible to everyone.
TEST_F(CupsQueueTest, CredentialOptionsArePrivateToOtherUsers) {
  int id = 0;
  Print("Private", SecurityOptions(), &id);
  ASSERT_NE(id, 0);
  const auto owner = GetJobAttributes(SharedQueues::sandbox()->port(), id, cupsUser());
  const auto other = GetJobAttributes(SharedQueues::sandbox()->port(), id, "mallory");
  ASSERT_TRUE(owner.has_value());
  ASSERT_TRUE(other.has_value());
  ASSERT_TRUE(other->contains("PrintModeT4410"));
  EXPECT_EQ(other->at("PrintModeT4410"), "Hold");
  for (std::string_view name : {"secureKey", "sectionKey", "userKey", "userName", "sectionName"}) {
    const std::string option = "orvane.printers.T4410." + std::string(name);
    EXPECT_TRUE(owner->contains(option)) << option;
    EXPECT_FALSE(other->contains(option)) << option << "=" << other->at(option);
  }
}

// A queue's defaults, set by its administrator with lpadmin -o, reach the header of a job that
// does not choose otherwise, and agree with the PostScript setup that pstops takes from the PPD.
struct QueueDefaultsCase {
  std::string name;
  std::string_view queue;
  std::vector<std::string> options;
  std::string lines;    // from the line after VQCOETYPE to the switch to PostScript
  std::string feature;  // the image screen that pstops writes into the PostScript
};

void PrintTo(const QueueDefaultsCase& c, std::ostream* os) {
  *os << c.name;
}

class QueueDefaultsTest : public CupsQueueTest,
                          public ::testing::WithParamInterface<QueueDefaultsCase> {};

TEST_P(QueueDefaultsTest, ReachTheHeaderUnlessTheJobChooses) {
  const QueueDefaultsCase& c = GetParam();
  const std::string stream =
      SharedQueues::Received(Submit("Defaults " + c.name, c.options, c.queue));
  EXPECT_NE(
      stream.find("@PJL SET VQCOETYPE = 2\n" + c.lines + "@PJL ENTER LANGUAGE = POSTSCRIPT\n"),
      std::string::npos)
      << stream.substr(0, 700);
  EXPECT_NE(stream.find("%%BeginFeature: *ImageScreen " + c.feature + "\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Queues, QueueDefaultsTest,
    ::testing::Values(QueueDefaultsCase{"ShippedPPD",
                                        kQueue,
                                        {},
                                        "@PJL SET HOLD = OFF\n@PJL SET COLORCONFIG = \"DEVICE\"\n"
                                        "@PJL SET SCREEN1 = DOT1\n@PJL SET SCREEN2 = DOT2\n",
                                        "2Dot"},
                      QueueDefaultsCase{"AdministratorsDefaults",
                                        kDefaultsQueue,
                                        {},
                                        "@PJL SET SPOOL = ON\n@PJL SET COLORCONFIG = \"OFF\"\n"
                                        "@PJL SET SCREEN1 = DOT1\n@PJL SET SCREEN2 = STOCHASTIC\n",
                                        "Stochastic"},
                      QueueDefaultsCase{
                          "JobOptionsWin",
                          kDefaultsQueue,
                          {"PrintModeT4410=Hold", "ImageScreen=1Dot", "ColorConfig=Device"},
                          "@PJL SET HOLD = VQHOLD\n@PJL SET HOLDLOC = ENGINE\n"
                          "@PJL SET COLORCONFIG = \"DEVICE\"\n"
                          "@PJL SET SCREEN1 = DOT1\n@PJL SET SCREEN2 = DOT1\n",
                          "1Dot"}),
    [](const auto& param_info) { return param_info.param.name; });

// The owner of the jobs that another user tries to read by naming it.
constexpr std::string_view kOwner = "vq-owner";

const std::vector<std::string> kCredentialNames = {
    "orvane.printers.T4410.secureKey", "orvane.printers.T4410.sectionKey",
    "orvane.printers.T4410.userKey", "orvane.printers.T4410.userName",
    "orvane.printers.T4410.sectionName"};

// How a request reaches the scheduler: its loopback port or its local socket.
enum class Via { kPort, kSocket };

// What a user other than the owner, naming the owner as requesting-user-name, is shown: the
// credential options in the answer to Get-Job-Attributes for the job, and in the answer to
// Get-Jobs for all printers. ipptool asks, as nobody when the test runs as root (root may read
// everything), else as the test's own user.
struct ForgedRead {
  bool answered = false;  // both requests succeeded
  std::vector<std::string> job_attributes;
  std::vector<std::string> all_jobs;
  std::string output;
};

ForgedRead ReadAsOwner(std::string_view queue, int job_id, Via via) {
  const fs::path requests = SharedQueues::sandbox()->dir() / "job-credentials.test";
  std::error_code ec;
  fs::copy_file(kDataDir / "job-credentials.test", requests, fs::copy_options::overwrite_existing,
                ec);
  fs::permissions(requests, fs::perms(0644), ec);
  std::string socket;
  for (char c : SharedQueues::sandbox()->socket_path().string()) {
    socket += c == '/' ? std::string("%2F") : std::string(1, c);
  }
  // In a session of its own, without a terminal: a password prompt fails at once.
  std::vector<std::string> argv = {"setsid", "-w"};
  if (geteuid() == 0) {
    argv.insert(argv.end(), {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
  }
  argv.insert(argv.end(),
              {"ipptool", "-T", "10", "-t", "-d", "job=" + std::to_string(job_id), "-d",
               "owner=" + std::string(kOwner), "-d", "scheduler=ipp://localhost/",
               "ipp://" + (via == Via::kSocket ? socket : SharedQueues::sandbox()->server()) +
                   "/printers/" + std::string(queue),
               requests.string()});
  ForgedRead read;
  const ProgramRun run = RunProgram(argv, MergedOutput());
  read.output = run.out;
  read.answered = run.exit_status == 0;
  const std::size_t jobs = std::min(run.out.find("Get-Jobs "), run.out.size());
  const std::string first = run.out.substr(0, jobs), second = run.out.substr(jobs);
  for (const std::string& name : kCredentialNames) {
    if (first.find(name + " (") != std::string::npos) read.job_attributes.push_back(name);
    if (second.find(name + " (") != std::string::npos) read.all_jobs.push_back(name);
  }
  return read;
}

// With the T4410 queues' policy the scheduler authenticates whoever reads jobs (on the local
// socket by peer credentials) and keeps the credentials from anyone but the owner and
// administrators, whatever name the request gives: while the job waits and after it completed.
TEST_F(CupsQueueTest, ForgedOwnerNameGetsNoCredentialsOnAT4410Queue) {
  const std::vector<std::string> held = {"-U", std::string(kOwner), "-H", "indefinite"};
  const int id = Submit("Forged", SecurityOptions(), kPrivateQueue, held);
  const int control = Submit("Forged control", SecurityOptions(), kQueue, held);
  ASSERT_NE(id, 0);
  ASSERT_NE(control, 0);

  // A queue on the default policy takes the requesting user's word on the loopback port: the
  // forged name finds them there.
  const ForgedRead unprotected = ReadAsOwner(kQueue, control, Via::kPort);
  EXPECT_EQ(unprotected.job_attributes, kCredentialNames) << unprotected.output;

  // On the T4410 queue the port wants a password the forger does not have, ...
  cupsSetPasswordCB2(
      [](const char*, http_t*, const char*, const char*, void*) -> const char* { return nullptr; },
      nullptr);
  const auto over_port = GetJobAttributes(SharedQueues::sandbox()->port(), id, std::string(kOwner));
  if (over_port) {
    for (const std::string& name : kCredentialNames)
      EXPECT_FALSE(over_port->contains(name)) << name;
  }
  // ... and the local socket knows who asks.
  const ForgedRead waiting = ReadAsOwner(kPrivateQueue, id, Via::kSocket);
  ASSERT_TRUE(waiting.answered) << waiting.output;
  EXPECT_NE(waiting.output.find("pending-held"), std::string::npos) << waiting.output;
  EXPECT_EQ(waiting.job_attributes, std::vector<std::string>{}) << waiting.output;
  EXPECT_EQ(waiting.all_jobs, std::vector<std::string>{}) << waiting.output;

  for (int job : {id, control}) {
    const ProgramRun released =
        RunProgram({"lp", "-h", SharedQueues::sandbox()->server(), "-U", std::string(kOwner), "-i",
                    std::to_string(job), "-H", "resume"},
                   MergedOutput());
    ASSERT_EQ(released.exit_status, 0) << released.out;
  }
  // The job reached the printer with its keys: they were there to be kept private.
  const std::string stream = SharedQueues::ReceivedOnSocket(id);
  EXPECT_NE(stream.find("@PJL SET HOLDKEY2 = \"" + std::string(kSecureKey) + "\"\n"),
            std::string::npos);
  SharedQueues::Received(control);

  const ForgedRead completed = ReadAsOwner(kPrivateQueue, id, Via::kSocket);
  ASSERT_TRUE(completed.answered) << completed.output;
  EXPECT_NE(completed.output.find("completed"), std::string::npos) << completed.output;
  EXPECT_EQ(completed.job_attributes, std::vector<std::string>{}) << completed.output;
  EXPECT_EQ(completed.all_jobs, std::vector<std::string>{}) << completed.output;
}

}  // namespace
}  // namespace vq::e2e
