// The program runner: posix_spawnp with three pipes, and one poll loop that writes standard
// input and drains standard output and error as each is ready.
#include "tests/support/run-program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <set>

extern char** environ;

namespace vq::testsupport {
namespace {

// Both ends of a pipe, closed when the scope ends unless taken earlier.
struct Pipe {
  int read_end = -1;
  int write_end = -1;
  Pipe() = default;
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  bool Open() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    read_end = fds[0];
    write_end = fds[1];
    return true;
  }
  void CloseRead() {
    if (read_end >= 0) close(read_end);
    read_end = -1;
  }
  void CloseWrite() {
    if (write_end >= 0) close(write_end);
    write_end = -1;
  }
};

// posix_spawn's file actions and attributes, destroyed when the scope ends.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// Keeps SIGPIPE blocked in this thread while the runner writes to the program's standard input:
// a program that stops reading gives EPIPE instead of ending the test. A SIGPIPE raised
// meanwhile is taken off before the mask is restored.
class SigpipeBlock {
 public:
  SigpipeBlock() {
    sigset_t pipe_only;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_only, &saved_);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~SigpipeBlock() {
    sigset_t pending;
    sigpending(&pending);
    if (!was_pending_ && sigismember(&pending, SIGPIPE) == 1) {
      sigset_t pipe_only;
      sigemptyset(&pipe_only);
      sigaddset(&pipe_only, SIGPIPE);
      const timespec now{0, 0};
      while (sigtimedwait(&pipe_only, nullptr, &now) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }
  SigpipeBlock(const SigpipeBlock&) = delete;
  SigpipeBlock& operator=(const SigpipeBlock&) = delete;

  // The mask the thread had before; the program starts with it.
  const sigset_t& saved() const { return saved_; }

 private:
  sigset_t saved_;
  bool was_pending_ = false;
};

// This process's environment with the options' variables removed and set.
std::vector<std::string> Environment(const RunOptions& options) {
  std::set<std::string> replaced(options.unset_environment.begin(),
                                 options.unset_environment.end());
  for (const auto& [name, value] : options.environment) replaced.insert(name);
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (replaced.count(text.substr(0, text.find('='))) == 0) entries.push_back(text);
  }
  for (const auto& [name, value] : options.environment) entries.push_back(name + "=" + value);
  return entries;
}

// Pointers into strings, ended by a null pointer, as exec wants them.
std::vector<char*> PointerList(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Appends what can be read from fd now to text; false at the end of the stream or on an error
// (which goes into error).
bool Drain(int fd, std::string& text, std::string& error) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
      return true;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    if (errno == EAGAIN) return true;
    error = std::string("reading the program's output: ") + std::strerror(errno);
    return false;
  }
}

}  // namespace

RunOptions MergedOutput() {
  RunOptions options;
  options.merge_stderr = true;
  return options;
}

ProgramRun RunProgram(const std::vector<std::string>& argv, const RunOptions& options) {
  ProgramRun run;
  if (argv.empty()) {
    run.error = "no program named";
    return run;
  }
  Pipe input, output, errors;
  if ((options.stdin_fd < 0 && !input.Open()) || !output.Open() ||
      (!options.merge_stderr && !errors.Open())) {
    run.error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return run;
  }

  SigpipeBlock sigpipe_block;
  SpawnSetup setup;
  const int stdin_source = options.stdin_fd >= 0 ? options.stdin_fd : input.read_end;
  posix_spawn_file_actions_adddup2(&setup.actions, stdin_source, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&setup.actions, output.write_end, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(
      &setup.actions, options.merge_stderr ? output.write_end : errors.write_end, STDERR_FILENO);
  posix_spawnattr_setsigmask(&setup.attributes, &sigpipe_block.saved());
  posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK);

  std::vector<std::string> arguments = argv;
  std::vector<std::string> environment = Environment(options);
  std::vector<char*> argument_list = PointerList(arguments);
  std::vector<char*> environment_list = PointerList(environment);
  const std::string& program = options.program.empty() ? argv[0] : options.program;
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attributes,
                                   argument_list.data(), environment_list.data());
  // The program has its own copies of these ends now; keeping ours would hide its end of
  // output from us.
  input.CloseRead();
  output.CloseWrite();
  errors.CloseWrite();
  if (spawned != 0) {
    run.error = "cannot run " + program + ": " + std::strerror(spawned);
    return run;
  }
  run.started = true;

  std::size_t written = 0;
  if (input.write_end >= 0) {
    if (options.stdin_text.empty()) {
      input.CloseWrite();
    } else {
      fcntl(input.write_end, F_SETFL, fcntl(input.write_end, F_GETFL) | O_NONBLOCK);
    }
  }
  // Polls until both outputs reach their end; standard input is written as it is taken.
  while (output.read_end >= 0 || errors.read_end >= 0 || input.write_end >= 0) {
    pollfd fds[3];
    nfds_t count = 0;
    int* owners[3];
    for (Pipe* stream : {&output, &errors}) {
      if (stream->read_end >= 0) {
        fds[count] = {stream->read_end, POLLIN, 0};
        owners[count++] = &stream->read_end;
      }
    }
    if (input.write_end >= 0) {
      fds[count] = {input.write_end, POLLOUT, 0};
      owners[count++] = &input.write_end;
    }
    if (poll(fds, count, -1) < 0) {
      if (errno == EINTR) continue;
      run.error = std::string("poll: ") + std::strerror(errno);
      break;
    }
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (owners[i] == &input.write_end) {
        const ssize_t n = write(input.write_end, options.stdin_text.data() + written,
                                options.stdin_text.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        // EPIPE (the program closed its input) ends the writing; it is no error of the run.
        if ((n < 0 && errno != EINTR && errno != EAGAIN) || written == options.stdin_text.size()) {
          input.CloseWrite();
        }
      } else {
        std::string& text = owners[i] == &output.read_end ? run.out : run.err;
        if (!Drain(*owners[i], text, run.error)) {
          close(*owners[i]);
          *owners[i] = -1;
        }
      }
    }
  }
  input.CloseWrite();
  output.CloseRead();
  errors.CloseRead();

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      run.error = std::string("waitpid: ") + std::strerror(errno);
      return run;
    }
  }
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

}  // namespace vq::testsupport
