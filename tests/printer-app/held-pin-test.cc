// Jobs that wait at the server for their owner's PIN, tried with three real users: the server's
// (nobody), the jobs' owner (daemon) and another local user (bin). Jobs come from ipptool and
// from a throw-away cupsd's driverless queue; the released stream's HOLDKEY2 is opened with
// OpenSSL under the test's key material.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/cups/cupsd-sandbox.h"
#include "tests/e2e/support/envelope-oracle.h"
#include "tests/e2e/support/pjl-lines.h"
#include "tests/printer-app/app-server.h"
#include "tests/support/run-program.h"
#include "tests/support/sample-pdf.h"

namespace vq::apptest {
namespace {

namespace fs = std::filesystem;

// Drives held jobs end to end: a job is sent as one user, its state is read back with ipptool, and
// the app's release command is run under different uids to see who can free it. The tests share
// one server, so a policy set by one is still in force in the next, and they count on running in
// the order written. A refused release is checked by the job still waiting and, where it matters,
// by no output file; a granted one by opening the PIN in the printed stream. The tests are skipped
// without root.
constexpr char kOwner[] = "daemon";
constexpr char kOther[] = "bin";
// Compared as a whole with the job's message, so a change of the app's wording must be made here
// too.
constexpr char kWaitingMessage[] =
    "waiting for its owner's PIN: orvane-t4410-app release, or the Held jobs page";

// Made once and kept, because the file the server reads and the material that opens HOLDKEY2 must
// be the same.
const e2e::TestKeyMaterial& Material() {
  static const e2e::TestKeyMaterial material(2929);
  return material;
}

constexpr char kDocument[] =
    "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n"
    "72 72 moveto 100 0 rlineto 0 100 rlineto closepath fill\nshowpage\n%%EOF\n";

// A file that cannot be opened gives an empty string, which the search through /proc relies on:
// many entries there have no cmdline, and a process may end during the loop.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A value of ipptool -v output's response ("" when absent).
std::string Value(const std::string& out, const std::string& name) {
  // The output also shows the request, which can carry an attribute of the same name such as
  // job-id, so the search starts at the response.
  const std::size_t received = out.find("RECEIVED");
  const std::string response = received == std::string::npos ? out : out.substr(received);
  // The indent before the name and the " (" after it make the whole name match: looking for
  // job-state does not stop at job-state-reasons.
  const std::size_t at = response.find("        " + name + " (");
  if (at == std::string::npos) return {};
  const std::size_t eq = response.find(") = ", at);
  const std::size_t end = response.find('\n', eq);
  // In "        job-id (integer) = 12" eq is the closing bracket, and the 4 characters of ") = "
  // are skipped to leave "12".
  return response.substr(eq + 4, end - eq - 4);
}

// One server serves the whole suite, while the helpers act on it as the owner, as the other user
// or as the server's own user. The helpers reach it through static members, so they work only
// between SetUpTestSuite and TearDownTestSuite.
class HeldPinTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new AppServer;
    const fs::path material = server_->dir() / "KeyMaterial.plist";
    Material().WriteFile(material);
    // Root writes the file but the server reads it as nobody, so it must be readable by others.
    fs::permissions(material, fs::perms::owner_read | fs::perms::owner_write |
                                  fs::perms::group_read | fs::perms::others_read);
    material_ = material;
    std::string error;
    // A failure is only stored here and reported by SetUp, so that each test fails with the
    // reason.
    started_ = server_->Start({{"VQ_T4410_KEY_MATERIAL", material.string()}}, error);
    start_error_ = error;
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  // The skip comes before the check of the start, so a run without root is skipped whether or not
  // the server came up.
  void SetUp() override {
    // The owner and the other user are real uids beside the server's: only root can be them.
    if (getuid() != 0) GTEST_SKIP() << "needs root to act as three users";
    ASSERT_TRUE(started_) << start_error_;
  }

  // Runs the app as user (another uid than the server's) with the server's temporary folder,
  // where it finds the server's socket, and text on standard input.
  static testsupport::ProgramRun AppAs(const std::string& user,
                                       const std::vector<std::string>& arguments,
                                       const std::string& stdin_text = {}, int stdin_fd = -1) {
    const passwd* pw = getpwnam(user.c_str());
    // setpriv changes to the user's uid and gid and drops the extra groups, so no group of root's
    // helps the client. This needs the test to be root.
    std::vector<std::string> argv = {"setpriv", "--reuid=" + std::to_string(pw->pw_uid),
                                     "--regid=" + std::to_string(pw->pw_gid), "--clear-groups",
                                     VQ_APP_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    testsupport::RunOptions options;
    // The temporary folder is the server's own, as in AppServer::Options; with another one the
    // client would look for the socket in the wrong place.
    options.environment = {{"TMPDIR", (server_->dir() / "home" / "tmp").string()},
                           {"HOME", server_->dir().string()}};
    options.unset_environment = {"XDG_CONFIG_HOME", "CUPS_SERVER"};
    options.merge_stderr = true;
    options.stdin_text = stdin_text;
    options.stdin_fd = stdin_fd;
    return testsupport::RunProgram(argv, options);
  }
  static testsupport::ProgramRun Release(const std::string& user, int job_id,
                                         const std::string& pin_line) {
    // The PIN goes in on standard input and not as an argument. server-user names the user whose
    // uid is part of the socket's name, as the client runs under a different one.
    return AppAs(
        user, {"release", "-d", "t4410", "-j", std::to_string(job_id), "-o", "server-user=nobody"},
        pin_line);
  }
  // With no options the command only shows the policy, which then has to contain expected. A line
  // break at the end of expected keeps a longer number from matching: "pin-wait-time=2\n" is not
  // found in "pin-wait-time=20\n".
  static void SetPolicy(const std::vector<std::string>& options, const std::string& expected) {
    std::vector<std::string> argv = {"policy", "-d", "t4410"};
    for (const std::string& option : options) {
      argv.push_back("-o");
      argv.push_back(option);
    }
    const auto run = server_->Command(argv);
    // Ends only this helper when it fails; the calling test goes on.
    ASSERT_EQ(run.exit_status, 0) << run.out;
    EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
  }

  static testsupport::ProgramRun Ipp(const std::string& name, const std::string& operation,
                                     const std::string& body, const std::string& file = {}) {
    // ipptool fills in $uri and $filename from its command line, so the same text serves any port
    // and document. The user is whatever requesting-user-name in body says, as ipptool itself runs
    // as the test's user.
    const std::string test =
        "{\n NAME \"" + name + "\"\n OPERATION " + operation +
        "\n GROUP operation-attributes-tag\n ATTR charset attributes-charset utf-8\n"
        " ATTR naturalLanguage attributes-natural-language en\n ATTR uri printer-uri $uri\n" +
        body + "\n" + (file.empty() ? "" : " FILE $filename\n") + "}\n";
    // Named after the test, so a second call with the same name overwrites the first file;
    // JobState does that on each poll.
    const fs::path path = server_->dir() / (name + ".test");
    std::ofstream(path) << test;
    std::vector<std::string> argv = {"ipptool", "-tv"};
    if (!file.empty()) argv.insert(argv.end(), {"-f", file});
    argv.insert(argv.end(), {server_->printer_uri(), path.string()});
    return AppServer::Run(argv);
  }
  // A Print-Job of the test's document as the owner, without a PIN; the job's id.
  static int PrintAsOwner(const std::string& job_name) {
    const fs::path file = server_->dir() / (job_name + ".ps");
    std::ofstream(file, std::ios::binary) << kDocument;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    const auto run =
        Ipp(job_name, "Print-Job",
            std::string(" ATTR name requesting-user-name ") + kOwner + "\n ATTR name job-name " +
                job_name + "\n ATTR mimeMediaType document-format application/postscript",
            file.string());
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value. Callers
    // check for an id above 0 instead, as a missing one gives 0.
    EXPECT_EQ(run.exit_status, 0) << run.out;
    const std::string id = Value(run.out, "job-id");
    return id.empty() ? 0 : std::atoi(id.c_str());
  }
  // The job's state, reasons and message as its owner sees them.
  static std::vector<std::string> JobState(int job_id) {
    const auto run = Ipp("get-" + std::to_string(job_id), "Get-Job-Attributes",
                         " ATTR integer job-id " + std::to_string(job_id) +
                             "\n ATTR name requesting-user-name " + kOwner +
                             "\n ATTR keyword requested-attributes all");
    // Always three elements, with "" for an attribute the response lacks, so callers can index the
    // result without checking its size.
    return {Value(run.out, "job-state"), Value(run.out, "job-state-reasons"),
            Value(run.out, "job-state-message")};
  }
  // All three values must match exactly, so a job held for a further reason besides the PIN does
  // not pass.
  static bool WaitsForPin(int job_id) {
    return JobState(job_id) ==
           std::vector<std::string>{"pending-held", "job-password-wait", kWaitingMessage};
  }
  // Waits up to seconds for the job's state.
  static bool ReachesState(int job_id, const std::string& state, int seconds) {
    // Each round starts an ipptool, so a round takes longer than its 100 ms sleep.
    for (int i = 0; i < seconds * 10; ++i) {
      if (JobState(job_id)[0] == state) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  static void ExpectHeldBehind(const std::string& stream, const std::string& pin) {
    EXPECT_EQ(e2e::PjlLineValue(stream, "@PJL SET HOLD = "), "VQHOLD");
    const auto key = e2e::PjlLineValue(stream, "@PJL SET HOLDKEY2 = ");
    // Stops here without a key, since the next line reads the optional; the start of the stream is
    // shown to see what was sent instead.
    ASSERT_TRUE(key) << stream.substr(0, 2000);
    EXPECT_EQ(Material().Open(*key), pin);
  }

  static AppServer* server_;
  static fs::path material_;
  static bool started_;
  static std::string start_error_;
};

AppServer* HeldPinTest::server_ = nullptr;
fs::path HeldPinTest::material_;
bool HeldPinTest::started_ = false;
std::string HeldPinTest::start_error_;

TEST_F(HeldPinTest, PolicyIsSetOnlyByTheServersUserAndOnlyWithAHardDisk) {
  // Expects the policy of a fresh server, so this test has to run before the ones that change it.
  SetPolicy({}, "secure-print=job\npin-wait-time=86400\n");
  // Another user is refused and nothing changes.
  const auto other = AppAs(
      kOther, {"policy", "-d", "t4410", "-o", "server-user=nobody", "-o", "secure-print=ask"});
  EXPECT_EQ(other.exit_status, 1) << other.out;
  EXPECT_NE(other.out.find("only the server's own user or root"), std::string::npos) << other.out;
  // Shows the policy again to prove that the refused command changed nothing, not just that it
  // failed.
  SetPolicy({}, "secure-print=job");
  // Without a hard disk there is nowhere to hold a job.
  ASSERT_EQ(server_->Command({"units", "-d", "t4410", "-o", "OptionHardDisk=False"}).exit_status,
            0);
  const auto no_disk = server_->Command({"policy", "-d", "t4410", "-o", "secure-print=ask"});
  EXPECT_EQ(no_disk.exit_status, 1) << no_disk.out;
  EXPECT_NE(no_disk.out.find("no hard disk"), std::string::npos) << no_disk.out;
  // The disk is put back before the policy is set, as ask is refused without one, and the later
  // tests need it as well.
  ASSERT_EQ(server_->Command({"units", "-d", "t4410", "-o", "OptionHardDisk=True"}).exit_status, 0);
  SetPolicy({"secure-print=ask"}, "secure-print=ask");
  // Kept in the state, shown on the printer's web page.
  EXPECT_NE(ReadAll(server_->dir() / "home" / ".config" / "orvane-t4410-app.units" / "t4410.policy")
                .find("secure-print=ask"),
            std::string::npos);
  std::string page;
  // Asks for the page again for about 3 seconds, so the test does not depend on the new policy
  // showing at the first request.
  for (int i = 0; i < 30 && page.find("Secure print: ask") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    page = server_->HttpGet("/t4410");
  }
  EXPECT_NE(page.find("Secure print: ask"), std::string::npos) << page;
}

TEST_F(HeldPinTest, AJobWithoutAPinWaitsAndOnlyItsOwnersPinReleasesIt) {
  SetPolicy({"secure-print=ask", "pin-wait-time=24h"}, "secure-print=ask");
  const int job_id = PrintAsOwner("waitsforpin");
  ASSERT_GT(job_id, 0);
  EXPECT_TRUE(WaitsForPin(job_id)) << JobState(job_id)[0] << " " << JobState(job_id)[1];
  // The owner's list shows it; the other user's does not.
  const auto list = AppAs(kOwner, {"release", "-d", "t4410", "-o", "server-user=nobody"});
  EXPECT_EQ(list.exit_status, 0) << list.out;
  EXPECT_NE(list.out.find("t4410-" + std::to_string(job_id) + "\twaitsforpin"), std::string::npos)
      << list.out;
  const auto other_list = AppAs(kOther, {"release", "-d", "t4410", "-o", "server-user=nobody"});
  EXPECT_EQ(other_list.out.find("waitsforpin"), std::string::npos) << other_list.out;

  // Refusals leave it waiting, with nothing sent to the device: another user's PIN, a PIN the
  // printer cannot hold, a release by IPP without a PIN.
  struct Refusal {
    std::string user, pin_line, message;
  };
  // The other user's PIN is well formed, so only ownership can be the reason for that refusal. The
  // owner's two fail on length: nine characters where 8 are allowed, and an empty line.
  for (const Refusal& refusal : std::vector<Refusal>{
           {kOther, "6Tq2\n", "is not yours"},
           {kOwner, "123456789\n", "job-password must be 1 to 8 printable ASCII characters"},
           {kOwner, "\n", "job-password must be 1 to 8"}}) {
    const auto run = Release(refusal.user, job_id, refusal.pin_line);
    EXPECT_EQ(run.exit_status, 1) << refusal.user << ": " << run.out;
    EXPECT_NE(run.out.find(refusal.message), std::string::npos) << run.out;
    EXPECT_TRUE(WaitsForPin(job_id)) << refusal.user << " " << refusal.pin_line;
  }
  const auto ipp_release = Ipp("ipp-release", "Release-Job",
                               " ATTR integer job-id " + std::to_string(job_id) +
                                   "\n ATTR name requesting-user-name " + kOwner);
  EXPECT_NE(ipp_release.out.find("client-error-forbidden"), std::string::npos) << ipp_release.out;
  // Gives a job released by mistake the time to reach the device, without which the check for no
  // output would prove little.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_TRUE(WaitsForPin(job_id));
  EXPECT_FALSE(server_->HasOutput("waitsforpin"));

  // The owner's PIN, read from standard input: the job goes on as one that came with it. While
  // the client waits for the PIN, no process's command line holds it.
  int pipe_fds[2];
  // Close-on-exec keeps the write end out of the client started below; with a copy of its own it
  // would never see the end of its input.
  ASSERT_EQ(pipe2(pipe_fds, O_CLOEXEC), 0);
  std::optional<testsupport::ProgramRun> released;
  // The release runs in a thread because it blocks until the PIN arrives, and this thread has to
  // look at the processes meanwhile.
  std::thread client([&] {
    released =
        AppAs(kOwner,
              {"release", "-d", "t4410", "-j", std::to_string(job_id), "-o", "server-user=nobody"},
              {}, pipe_fds[0]);
  });
  // Time for the client to start and wait for its input, so that its command line is among those
  // searched.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string pin = "W7k4x9";
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string cmdline = ReadAll(entry.path() / "cmdline");
    EXPECT_EQ(cmdline.find(pin), std::string::npos) << entry.path();
  }
  ASSERT_EQ(write(pipe_fds[1], (pin + "\n").data(), pin.size() + 1),
            static_cast<ssize_t>(pin.size() + 1));
  // Closing the write end gives the client the end of its input, so it must come before the join.
  // The join in turn comes before released is read, which the thread writes.
  close(pipe_fds[1]);
  client.join();
  close(pipe_fds[0]);
  ASSERT_TRUE(released);
  EXPECT_EQ(released->exit_status, 0) << released->out;
  const auto stream = server_->WaitForJob("waitsforpin", 30);
  ASSERT_TRUE(stream) << server_->Log();
  ExpectHeldBehind(*stream, pin);
  EXPECT_TRUE(ReachesState(job_id, "completed", 10));

  // No attribute reply shows it, to anyone.
  for (const std::string user : {kOwner, kOther}) {
    const auto all = Ipp("all-" + user, "Get-Job-Attributes",
                         " ATTR integer job-id " + std::to_string(job_id) +
                             "\n ATTR name requesting-user-name " + user +
                             "\n ATTR keyword requested-attributes all");
    EXPECT_EQ(all.out.find(pin), std::string::npos) << all.out;
    // Even the attribute's name must be missing, so that a reply does not give away that a PIN was
    // set.
    EXPECT_EQ(all.out.find("job-password"), std::string::npos) << all.out;
  }
  // The PIN is in no file of the server's (state, policy, log, spool).
  for (const auto& entry : fs::recursive_directory_iterator(server_->dir() / "home")) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(ReadAll(entry.path()).find(pin), std::string::npos) << entry.path();
  }
  // Given once, the PIN is not asked again.
  EXPECT_EQ(Release(kOwner, job_id, pin + "\n").exit_status, 1);
}

TEST_F(HeldPinTest, AJobThatWaitsTooLongIsCanceledAndItsDocumentRemoved) {
  // Two seconds leave time to see the document in the spool and still let the wait run out within
  // the 10 rounds per second counted below.
  SetPolicy({"secure-print=ask", "pin-wait-time=2"}, "pin-wait-time=2\n");
  const int job_id = PrintAsOwner("waitstoolong");
  ASSERT_GT(job_id, 0);
  // The document in the spool while the job waits.
  char id_part[32];
  // Nine digits with leading zeros: job 7 gives "j000000007-waitstoolong.ps". It is searched for
  // within the file name, so text before or after it does not matter.
  std::snprintf(id_part, sizeof id_part, "j%09d-waitstoolong.ps", job_id);
  const auto spooled = [&] {
    for (const auto& entry : fs::recursive_directory_iterator(server_->dir() / "home" / "tmp")) {
      if (entry.path().filename().string().find(id_part) != std::string::npos) return true;
    }
    return false;
  };
  // Without this check, the one after the cancellation would also pass if the spool were looked
  // for in the wrong place.
  EXPECT_TRUE(spooled());
  EXPECT_TRUE(ReachesState(job_id, "canceled", 10)) << JobState(job_id)[0];
  EXPECT_NE(JobState(job_id)[2].find("its document is removed"), std::string::npos);
  EXPECT_FALSE(spooled());
  EXPECT_FALSE(server_->HasOutput("waitstoolong"));
  EXPECT_EQ(Release(kOwner, job_id, "1234\n").exit_status, 1);
  // The later tests set only secure-print, so a wait of 2 seconds left behind would cancel their
  // jobs while they are being checked.
  SetPolicy({"pin-wait-time=24h"}, "pin-wait-time=86400\n");
}

TEST_F(HeldPinTest, TheDefaultPolicyPrintsAtOnce) {
  SetPolicy({"secure-print=job"}, "secure-print=job");
  const int job_id = PrintAsOwner("printsatonce");
  ASSERT_GT(job_id, 0);
  const auto stream = server_->WaitForJob("printsatonce", 30);
  ASSERT_TRUE(stream) << server_->Log();
  // A stream without any HOLD line passes as well, since an empty optional differs from every
  // value.
  EXPECT_NE(e2e::PjlLineValue(*stream, "@PJL SET HOLD = "), "VQHOLD");
}

TEST_F(HeldPinTest, AJobThroughTheLocalSocketWaitsForItsPinToo) {
  // A job sent through PAPPL's local socket passes the same intake as one on the IPP port.
  SetPolicy({"secure-print=ask"}, "secure-print=ask");
  const fs::path file = server_->dir() / "localsubmit.ps";
  std::ofstream(file, std::ios::binary) << kDocument;
  // The submit command runs as the server's user, who could not read root's file otherwise.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  const auto run = server_->Command({"submit", "-d", "t4410", "-t", "localsubmit", file.string()});
  ASSERT_EQ(run.exit_status, 0) << run.out;
  // The id is what follows the last dash of the output: "t4410-12" gives 12. Output without a
  // number gives 0 and fails the next check.
  const int job_id = std::atoi(run.out.substr(run.out.rfind('-') + 1).c_str());
  ASSERT_GT(job_id, 0) << run.out;
  EXPECT_TRUE(WaitsForPin(job_id)) << JobState(job_id)[0] << " " << JobState(job_id)[1];
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_FALSE(server_->HasOutput("localsubmit"));
}

TEST_F(HeldPinTest, TheHeldJobsPageIsForSignedInUsersOnly) {
  // Without an authentication service there is no page to sign in to.
  EXPECT_EQ(server_->HttpGet("/heldjobs").rfind("HTTP/1.1 404", 0), 0u);
  // A server of its own, with its own folder and port, because the option is given at the start;
  // it is shut down when the test ends.
  AppServer guarded;
  std::string error;
  ASSERT_TRUE(guarded.Start({}, error, {"auth-service=login"})) << error;
  // A request without credentials, one with an Authorization header that is refused, and a form
  // post without one: the post must be turned away before its job and PIN are looked at.
  for (const std::string& response :
       {guarded.HttpGet("/heldjobs"), guarded.HttpGet("/heldjobs", "Basic ZGFlbW9uOndyb25n"),
        guarded.HttpPost("/heldjobs", "printer=t4410&job=1&pin=1234")}) {
    EXPECT_EQ(response.rfind("HTTP/1.1 401", 0), 0u) << response.substr(0, 200);
    EXPECT_NE(response.find("WWW-Authenticate: Basic"), std::string::npos);
  }
}

TEST_F(HeldPinTest, AReleaseSocketPathAnotherUserHoldsStopsTheServer) {
  AppServer planted;
  // The constructor has already made home/tmp, so the path can be occupied before Start. The name
  // carries the uid of nobody, under whom the server will run.
  const fs::path path =
      planted.dir() / "home" / "tmp" /
      ("orvane-t4410-app" + std::to_string(getpwnam("nobody")->pw_uid) + "-release.sock");
  {
    // Another user's socket where the server's would be.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    // bind creates the socket's file, which stays when the descriptor is closed; nobody listens on
    // it, so it is the file alone that stands in the way.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
    const passwd* other = getpwnam(kOther);
    ASSERT_EQ(chown(path.c_str(), other->pw_uid, other->pw_gid), 0);
  }
  std::string error;
  // The server stops before it listens (it says why on its standard error).
  EXPECT_FALSE(planted.Start({}, error));
  EXPECT_TRUE(fs::exists(path));  // left as it was
}

TEST_F(HeldPinTest, AJobThroughACupsDriverlessQueueWaitsAndIsReleasedTheSameWay) {
  SetPolicy({"secure-print=ask"}, "secure-print=ask");
  e2e::CupsdSandbox cupsd;
  std::string error;
  ASSERT_TRUE(cupsd.Start(VQ_FILTER_PATH, "/usr/lib/cups/backend/ipp", error)) << error;
  const std::string queue_uri = server_->printer_uri();
  // The scheduler is named with -h on each command, so the test's environment stays as it is for
  // the others.
  const auto add = AppServer::Run({"lpadmin", "-h", cupsd.server(), "-p", "T4410app", "-E", "-v",
                                   queue_uri, "-m", "everywhere"});
  ASSERT_EQ(add.exit_status, 0) << add.out << cupsd.ErrorLogTail();
  const fs::path pdf = server_->dir() / "driverless.pdf";
  std::ofstream(pdf, std::ios::binary) << testsupport::OnePagePdf();
  fs::permissions(pdf, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  // -U makes daemon the job's owner although lp runs as root; the app then lists the job for
  // daemon.
  const auto lp = AppServer::Run({"lp", "-h", cupsd.server(), "-d", "T4410app", "-U", kOwner, "-t",
                                  "driverless", pdf.string()});
  ASSERT_EQ(lp.exit_status, 0) << lp.out;

  // The job reaches the app and waits there: the owner's list shows it.
  int job_id = 0;
  // lp returns once the job is queued at the scheduler, so the test asks the owner's list until
  // the job has come through to the app.
  for (int i = 0; i < 300 && job_id == 0; ++i) {
    const auto list = AppAs(kOwner, {"release", "-d", "t4410", "-o", "server-user=nobody"});
    const std::size_t at = list.out.find("\tdriverless");
    if (at != std::string::npos) {
      // In "t4410-12\tdriverless" the search goes back from the tab to the nearest dash, and atoi
      // reads 12 and stops at the tab.
      job_id = std::atoi(list.out.c_str() + list.out.rfind('-', at) + 1);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  ASSERT_GT(job_id, 0) << cupsd.ErrorLogTail() << server_->Log();
  EXPECT_TRUE(WaitsForPin(job_id));
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_FALSE(server_->HasOutput("driverless"));

  // Both releases give the same PIN, so the user is the only difference between the refusal and
  // the success.
  EXPECT_EQ(Release(kOther, job_id, "3Rd8\n").exit_status, 1);
  const auto released = Release(kOwner, job_id, "3Rd8\n");
  EXPECT_EQ(released.exit_status, 0) << released.out;
  const auto stream = server_->WaitForJob("driverless", 60);
  ASSERT_TRUE(stream) << server_->Log() << cupsd.ErrorLogTail();
  ExpectHeldBehind(*stream, "3Rd8");
}

}  // namespace
}  // namespace vq::apptest
