// vqdialog serve on a queue of a throw-away cupsd: the page's general settings (paper size,
// two-sided printing, copies), set as the page sets them over HTTP, reach the job the queue
// receives: PageSize and Duplex as the features pstops writes, copies as the job's attribute.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/cups/cupsd-sandbox.h"
#include "tests/e2e/cups/ipp-job.h"
#include "tests/e2e/cups/shared-queue.h"

// Starts the dialog's web server as a child process, drives it over HTTP as a browser page would,
// and checks the print job that comes out. ServeRun spawns the child, reads the port and token
// from its first output line, and ends it in the destructor. The test needs the shared scheduler
// running first; it then posts settings one by one, posts print, takes the job id from the answer
// and looks up the stored stream and the job's attributes.
extern char** environ;

namespace vq::e2e {
namespace {

constexpr const char* kQueue = "T4410";

// One `vqdialog serve` run on the queue; its first line of output is the page's address.
class ServeRun {
 public:
  // A failure leaves the members at their defaults instead of throwing, so callers must check ok()
  // before Act().
  explicit ServeRun(const std::string& server) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    const std::string document = (CupsTestDataDir() / "two-pages.ps").string();
    std::vector<std::string> args = {VQ_VQDIALOG_PATH, "serve",    document, "--queue",
                                     kQueue,           "--server", server};
    std::vector<char*> argv;
    // These pointers refer into args, which must stay unchanged until posix_spawn returns; the
    // list ends with a null pointer.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, fgets meets end of file if the child exits without
    // printing, instead of blocking forever.
    close(pipe_fds[1]);
    FILE* out = fdopen(pipe_fds[0], "r");
    char line[512] = {};
    if (out && std::fgets(line, sizeof line, out)) address_ = line;
    if (out) std::fclose(out);
    // http://127.0.0.1:PORT/?token=T
    const std::size_t colon = address_.rfind(':');
    const std::size_t equals = address_.find("token=");
    if (colon == std::string::npos || equals == std::string::npos) return;
    port_ = std::atoi(address_.c_str() + colon + 1);
    token_ = address_.substr(equals + 6);
    while (!token_.empty() && (token_.back() == '\n' || token_.back() == '\r')) token_.pop_back();
  }
  ~ServeRun() {
    // The guard matters because kill with pid -1 would signal every process the user may signal.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  // A copy would signal and reap the same child twice.
  ServeRun(const ServeRun&) = delete;
  ServeRun& operator=(const ServeRun&) = delete;

  bool ok() const { return pid_ > 0 && port_ > 0 && !token_.empty(); }

  // Posts one action; the dialog's state after it, or null when the answer is not 200.
  nlohmann::json Act(const nlohmann::json& action) {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(60, 0);
    const auto answer =
        client.Post("/api/action?token=" + token_, action.dump(), "application/json");
    // A failed connection also gives null; a body that is not JSON gives a discarded value, not an
    // exception.
    if (!answer || answer->status != 200) return nullptr;
    return nlohmann::json::parse(answer->body, nullptr, false);
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string address_;
  std::string token_;
};

TEST(VqdialogServeTest, GeneralSettingsReachTheQueuedJob) {
  std::string error;
  ASSERT_TRUE(SharedQueues::Start({kQueue}, error)) << error;
  ServeRun run(SharedQueues::sandbox()->server());
  ASSERT_TRUE(run.ok());
  const std::vector<nlohmann::json> settings = {
      {{"action", "setting"}, {"setting", "paper"}, {"value", "A3"}},
      {{"action", "setting"}, {"setting", "duplex"}, {"value", "long"}},
      {{"action", "setting"}, {"setting", "copies"}, {"value", 3}}};
  for (const nlohmann::json& action : settings) {
    const nlohmann::json state = run.Act(action);
    ASSERT_FALSE(state.is_null()) << action.dump();
    EXPECT_TRUE(state["refusal"].is_null()) << state["refusal"];
  }
  const nlohmann::json state = run.Act({{"action", "print"}});
  ASSERT_FALSE(state.is_null());
  ASSERT_TRUE(state["outcome"]["ok"].get<bool>()) << state["outcome"];
  const std::string outcome = state["outcome"]["text"];
  // The id follows the last "job " in the text, 4 characters on.
  const std::size_t job = outcome.rfind("job ");
  ASSERT_NE(job, std::string::npos) << outcome;
  const int id = std::atoi(outcome.c_str() + job + 4);

  // Received waits for the job to end, so the attributes below are read from a finished job.
  const std::string stream = SharedQueues::Received(id);
  EXPECT_NE(stream.find("%%BeginFeature: *PageSize A3\n"), std::string::npos);
  EXPECT_NE(stream.find("%%BeginFeature: *Duplex DuplexNoTumble\n"), std::string::npos);
  const auto attributes = GetJobAttributes(SharedQueues::sandbox()->port(), id, cupsUser());
  ASSERT_TRUE(attributes.has_value());
  EXPECT_EQ(attributes->at("copies"), "3");
}

}  // namespace
}  // namespace vq::e2e
