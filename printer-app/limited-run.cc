// Running a converter under time and memory limits.
#include "printer-app/limited-run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace vqapp {

namespace {

// The program's path: argv0 itself when it names a path, else the first executable in PATH.
std::string FindProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir =
        dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

}  // namespace

bool RunLimited(const std::vector<std::string>& argv, int out_fd, const ConversionLimits& limits,
                std::string& error) {
  const std::string program = FindProgram(argv.front());
  if (program.empty()) {
    error = argv.front() + " is not installed";
    return false;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  // Everything the child needs is made before fork: between fork and exec only async-signal-safe
  // calls, as the app has other threads.
  const rlim_t bytes = static_cast<rlim_t>(limits.megabytes) * 1024 * 1024;
  const rlimit memory{bytes, bytes};
  // CPU time beyond the wall-clock limit cannot be spent; it also stops a converter that the
  // parent could not kill.
  const rlimit cpu{static_cast<rlim_t>(limits.seconds) + 1,
                   static_cast<rlim_t>(limits.seconds) + 2};
  const pid_t pid = fork();
  if (pid == 0) {
    if (limits.megabytes > 0) setrlimit(RLIMIT_AS, &memory);
    if (limits.seconds > 0) setrlimit(RLIMIT_CPU, &cpu);
    dup2(out_fd, STDOUT_FILENO);
    if (null_fd >= 0) {
      dup2(null_fd, STDIN_FILENO);
      dup2(null_fd, STDERR_FILENO);
    }
    execve(program.c_str(), args.data(), environ);
    _exit(127);
  }
  if (null_fd >= 0) close(null_fd);
  if (pid < 0) {
    error = "unable to start " + argv.front();
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.seconds);
  int status = 0;
  std::chrono::milliseconds pause(1);
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0) {
      error = "lost " + argv.front();
      return false;
    }
    if (limits.seconds > 0 && std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      error = argv.front() + " took longer than the conversion time limit (" +
              std::to_string(limits.seconds) + " s)";
      return false;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) {
    error = argv.front() + " took longer than the conversion time limit (" +
            std::to_string(limits.seconds) + " s)";
  } else {
    error = argv.front() + " could not convert the document (within the conversion memory limit, " +
            std::to_string(limits.megabytes) + " MB)";
  }
  return false;
}

}  // namespace vqapp
