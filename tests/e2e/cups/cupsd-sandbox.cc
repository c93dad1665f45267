// Starts scripts/cupsd-sandbox.sh (which becomes cupsd) with a watchdog that ends it if the test
// process dies, waits for the scheduler to answer, and stops it by its process id.
#include "tests/e2e/cups/cupsd-sandbox.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/support/file-text.h"
#include "tests/support/loopback-port.h"
#include "tests/support/run-program.h"

namespace vq::e2e {
namespace {

namespace fs = std::filesystem;
using testsupport::MergedOutput;
using testsupport::ProgramRun;
using testsupport::RunProgram;

using namespace std::chrono_literals;

}  // namespace

CupsdSandbox::~CupsdSandbox() {
  Stop();  // before the folder goes with folder_
}

void CupsdSandbox::KeepFolder() {
  if (folder_) folder_->Keep();
}

bool CupsdSandbox::Start(const std::filesystem::path& filter, const std::filesystem::path& backend,
                         std::string& error) {
  // A new folder under /tmp rather than TMPDIR: filters run as lp, which must be able to reach
  // it, and a TMPDIR inside a private home folder would stop them.
  folder_.emplace("vq-cupsd", "/tmp");
  if (!folder_->ok()) {
    error = folder_->error();
    return false;
  }
  dir_ = folder_->path();
  const std::filesystem::path script =
      std::filesystem::path(VQ_SOURCE_DIR) / "scripts" / "cupsd-sandbox.sh";
  const std::string log = (dir_ / "sandbox.log").string();
  std::string lsan_options = std::getenv("LSAN_OPTIONS") ? std::getenv("LSAN_OPTIONS") : "";
  if (!leak_suppressions_.empty()) {
    const fs::path copy = dir_ / "lsan.supp";
    std::error_code ec;
    fs::copy_file(leak_suppressions_, copy, fs::copy_options::overwrite_existing, ec);
    fs::permissions(copy, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    ec);
    if (ec) {
      error = "cannot copy " + leak_suppressions_.string();
      return false;
    }
    lsan_options +=
        (lsan_options.empty() ? "" : ":") + std::string("suppressions=") + copy.string();
  }

  // Another process may take the port between the probe and the scheduler's bind: try again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::error_code ignored;
    fs::remove(dir_ / "log" / "error_log", ignored);  // a new log for each try
    port_ = testsupport::FreeLoopbackPort();
    if (port_ == 0) {
      error = "no free loopback port";
      return false;
    }
    std::vector<std::string> argv = {
        "/bin/bash",           script.string(), "--dir",         dir_.string(), "--port",
        std::to_string(port_), "--filter",      filter.string(), "--backend",   backend.string()};
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);

    pid_ = fork();
    if (pid_ == 0) {
      const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (fd >= 0) {
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
      }
      // The scheduler hands this on to the filters (PassEnv).
      if (!lsan_options.empty()) setenv("LSAN_OPTIONS", lsan_options.c_str(), 1);
      const int null_fd = open("/dev/null", O_RDONLY);
      if (null_fd >= 0) dup2(null_fd, STDIN_FILENO);
      execv(args[0], args.data());
      _exit(127);
    }
    if (pid_ < 0) {
      error = "fork failed";
      return false;
    }
    StartWatchdog();

    // lpstat -r exits with 0 even when nothing answers: its words tell. A scheduler that could
    // not bind its port keeps running, and whatever took the port would answer instead.
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    bool port_taken = false;
    while (Running() && !port_taken && std::chrono::steady_clock::now() < deadline) {
      const ProgramRun status = RunProgram({"lpstat", "-h", server(), "-r"}, MergedOutput());
      port_taken = ErrorLog().find("Unable to open listen socket") != std::string::npos;
      if (!port_taken && status.out.find("is running") != std::string::npos &&
          status.out.find("not running") == std::string::npos) {
        return true;
      }
      std::this_thread::sleep_for(50ms);
    }
    const bool exited = !Running();
    Stop();
    if (!exited && !port_taken) break;  // it ran but never answered: another try would not help
  }
  error = "the scheduler did not come up on port " + std::to_string(port_) + "\n" +
          testsupport::ReadFile(log).value_or("") + ErrorLogTail();
  return false;
}

bool CupsdSandbox::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == pid_ || (done < 0 && errno == ECHILD)) {
    pid_ = -1;
    return false;
  }
  return true;
}

// The scheduler must not outlive the test, whatever ends the test (a crash, a time-out kill). A
// forked watchdog waits on a pipe that only this process writes to: a byte means "stopped
// here", end of file without one means this process is gone, and the watchdog stops the
// scheduler itself. (The kernel's parent-death signal would not do: cupsd changes its
// credentials, which clears it.)
void CupsdSandbox::StartWatchdog() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  const pid_t scheduler = pid_;
  const pid_t watchdog = fork();
  if (watchdog == 0) {
    close(fds[1]);
    char byte = 0;
    ssize_t n = 0;
    while ((n = read(fds[0], &byte, 1)) < 0 && errno == EINTR) {
    }
    if (n != 1) {
      kill(scheduler, SIGTERM);
      for (int i = 0; i < 50 && kill(scheduler, 0) == 0; ++i) usleep(100000);
      if (kill(scheduler, 0) == 0) kill(scheduler, SIGKILL);
    }
    _exit(0);
  }
  close(fds[0]);
  if (watchdog < 0) {
    close(fds[1]);
    return;
  }
  watchdog_pid_ = watchdog;
  watchdog_fd_ = fds[1];
}

void CupsdSandbox::StopWatchdog() {
  if (watchdog_fd_ >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(watchdog_fd_, &byte, 1);
    close(watchdog_fd_);
    watchdog_fd_ = -1;
  }
  if (watchdog_pid_ > 0) {
    while (waitpid(watchdog_pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    watchdog_pid_ = -1;
  }
}

void CupsdSandbox::Stop() {
  StopWatchdog();
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (Running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
  }
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }
}

std::string CupsdSandbox::server() const {
  return "127.0.0.1:" + std::to_string(port_);
}

std::string CupsdSandbox::ErrorLog() const {
  return testsupport::ReadFile(dir_ / "log" / "error_log").value_or("");
}

std::string CupsdSandbox::ErrorLogTail(std::size_t max_bytes) const {
  std::string log = ErrorLog();
  if (log.size() > max_bytes) log = log.substr(log.size() - max_bytes);
  return "--- end of the scheduler's error_log ---\n" + log;
}

}  // namespace vq::e2e
