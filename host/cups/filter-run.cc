// Starting a filter program with posix_spawn: arguments go to the program as they are, never
// through a shell; the caller's descriptors become its standard input and output.
#include "host/cups/filter-run.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "security-pane/security-fields.h"

// Runs a filter as a child process, waits for it and turns the way it ended into one number.
// RunFilter puts job.options into the arguments without looking at them, so a caller has to ask
// OptionsHoldCredentials first.
extern char** environ;

namespace vq::host {

std::string ProcessUserName() {
  const passwd* entry = getpwuid(getuid());
  if (entry && entry->pw_name && entry->pw_name[0] != '\0') return entry->pw_name;
  return std::to_string(getuid());
}

bool OptionsHoldCredentials(const std::vector<KeywordChoice>& options) {
  for (const KeywordChoice& option : options) {
    for (const vq::security::CredentialOption& credential : vq::security::kCredentialOptions) {
      // kinds is a set of bits, so an entry counts when its private bit is set, whatever other
      // bits it has.
      if ((credential.kinds & vq::security::kCredentialPrivate) != 0 &&
          strcasecmp(option.first.c_str(), credential.name) == 0) {
        return true;
      }
    }
  }
  return false;
}

int RunFilter(const FilterProgramRun& job, std::string* error) {
  std::vector<std::string> args = {job.filter, "1", job.user, job.title, "1", job.options};
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // argv holds pointers into the strings of args, so args must stay unchanged until the spawn.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  // The environment of this process with PPD naming the printer's PPD.
  std::vector<std::string> envText = {"PPD=" + job.ppd};
  for (char** entry = environ; entry && *entry; ++entry) {
    // The list already starts with the job's own PPD, so an inherited one is dropped. The four
    // compared characters include the equals sign, which keeps a variable such as PPDX.
    if (std::strncmp(*entry, "PPD=", 4) != 0) envText.emplace_back(*entry);
  }
  std::vector<char*> envp;
  envp.reserve(envText.size() + 1);
  for (std::string& entry : envText) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, job.input, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, job.output, STDOUT_FILENO);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, job.filter.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself, so the message is made from spawned and not from
  // errno.
  if (spawned != 0) {
    *error = "cannot run " + job.filter + ": " + std::strerror(spawned);
    return -1;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      *error = "lost the filter process: " + std::string(std::strerror(errno));
      return -1;
    }
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A filter ended by signal 9 gives 128 + 9 = 137, which stays apart from the negative result for
  // a failed start.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace vq::host
