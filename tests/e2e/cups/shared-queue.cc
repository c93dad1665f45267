// The scheduler shared by the suites of one CUPS test program.
#include "tests/e2e/cups/shared-queue.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "tests/e2e/cups/ipp-job.h"
#include "tests/support/file-text.h"
#include "tests/support/run-program.h"

namespace vq::e2e {
namespace {

namespace fs = std::filesystem;
using testsupport::MergedOutput;
using testsupport::ProgramRun;
using testsupport::RunProgram;

std::unique_ptr<CupsdSandbox> shared_sandbox;
std::string start_error;
bool started = false;

// Stops the scheduler after the last suite, keeping its folder when a test failed.
class SchedulerCleanup : public ::testing::Environment {
 public:
  void TearDown() override {
    if (!shared_sandbox) return;
    if (::testing::UnitTest::GetInstance()->failed_test_count() > 0) {
      shared_sandbox->KeepFolder();
      std::fprintf(stderr, "CUPS sandbox kept in %s\n", shared_sandbox->dir().c_str());
    }
    shared_sandbox.reset();
  }
};
[[maybe_unused]] const ::testing::Environment* const kSchedulerCleanup =
    ::testing::AddGlobalTestEnvironment(new SchedulerCleanup);

fs::path OutputDir() {
  return shared_sandbox->dir() / "out";
}

// Makes this program's CUPS clients (lp, lpadmin, ipptool, vqdialog and the library in this
// process) those of a user of the sandbox alone: an empty home (no lpoptions or client.conf of
// the running user), an empty client configuration folder (not the machine's), the sandbox as
// the server and no default destination from the environment. A test that needs its own sets
// them again for the programs it runs.
bool IsolateClients(std::string& error) {
  const fs::path home = shared_sandbox->dir() / "client-home";
  const fs::path client = shared_sandbox->dir() / "client-conf";
  std::error_code ec;
  fs::create_directories(home / ".cups", ec);
  if (!ec) fs::create_directories(client, ec);
  if (ec) {
    error = "cannot make the clients' folders: " + ec.message();
    return false;
  }
  setenv("HOME", home.c_str(), 1);
  setenv("CUPS_SERVERROOT", client.c_str(), 1);
  setenv("CUPS_SERVER", shared_sandbox->server().c_str(), 1);
  unsetenv("LPDEST");
  unsetenv("PRINTER");
  return true;
}

}  // namespace

fs::path CupsTestDataDir() {
  return fs::path(VQ_SOURCE_DIR) / "tests" / "e2e" / "cups" / "data";
}

bool SharedQueues::Start(const std::vector<std::string>& queues, std::string& error) {
  if (!started) {
    started = true;
    shared_sandbox = std::make_unique<CupsdSandbox>();
    shared_sandbox->SetLeakSuppressions(CupsTestDataDir() / "libcups-leaks.supp");
    if (shared_sandbox->Start(VQ_FILTER_PATH, CupsTestDataDir() / "vqfile", start_error) &&
        IsolateClients(start_error)) {
      fs::create_directory(OutputDir());
      // The backend runs as lp when the scheduler runs as root.
      if (const passwd* lp = getpwnam("lp"); lp != nullptr && geteuid() == 0) {
        if (chown(OutputDir().c_str(), lp->pw_uid, lp->pw_gid) != 0) start_error = "chown failed";
      }
      for (const std::string& queue : queues) {
        const ProgramRun added =
            RunProgram({"lpadmin", "-h", shared_sandbox->server(), "-p", queue, "-E", "-v",
                        "vqfile:" + OutputDir().string(), "-P", VQ_T4410_PPD_PATH},
                       MergedOutput());
        if (added.exit_status != 0) start_error += "lpadmin failed:\n" + added.out;
      }
    }
  }
  error = start_error;
  return start_error.empty();
}

CupsdSandbox* SharedQueues::sandbox() {
  return shared_sandbox.get();
}

std::string SharedQueues::Received(int job_id) {
  if (job_id == 0) return {};
  const int state = WaitForJobEnd(shared_sandbox->port(), job_id, 30);
  EXPECT_EQ(state, IPP_JSTATE_COMPLETED) << "job " << job_id << "\n"
                                         << shared_sandbox->ErrorLogTail();
  return testsupport::ReadFile(OutputDir() / ("job-" + std::to_string(job_id) + ".prn"))
      .value_or("");
}

std::string SharedQueues::ReceivedOnSocket(int job_id) {
  if (job_id == 0) return {};
  const int state = WaitForJobEndOnSocket(shared_sandbox->socket_path(), job_id, 30);
  EXPECT_EQ(state, IPP_JSTATE_COMPLETED) << "job " << job_id << "\n"
                                         << shared_sandbox->ErrorLogTail();
  return testsupport::ReadFile(OutputDir() / ("job-" + std::to_string(job_id) + ".prn"))
      .value_or("");
}

}  // namespace vq::e2e
