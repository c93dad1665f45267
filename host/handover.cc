// vqdialog's side of the commands it hands over: serve runs vqdialog-serve, and the commands
// that need libcups run vqdialog-cups, each found next to this program, with the same
// arguments. libcups never enters this program: the calls below stand in for the ones that
// need it and are never reached (serve-elsewhere.cc stands in for serve's).
#include "host/handover.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "host/job-runner.h"
#include "host/queue-start.h"
#include "host/saved-defaults.h"

namespace vq::host {

namespace {

// Print, submit and save-defaults, and any dialog that starts from a queue, talk to CUPS or
// run the filter's core.
bool NeedsCups(const DialogOptions& options) {
  return options.command == Command::kPrint || options.command == Command::kSubmit ||
         options.command == Command::kSaveDefaults || !options.dialogQueue.empty();
}

}  // namespace

bool HandOver(const std::vector<std::string>& args, const DialogOptions& options, int* status) {
  const char* name = nullptr;
  const char* what = nullptr;  // what the program is run for, in a failure's message
  if (options.command == Command::kServe) {
    name = "vqdialog-serve";
    what = "serve";
  } else if (NeedsCups(options)) {
    name = "vqdialog-cups";
    what = options.command == Command::kPrint          ? "print"
           : options.command == Command::kSubmit       ? "submit"
           : options.command == Command::kSaveDefaults ? "save-defaults"
                                                       : "a dialog on a queue";
  } else {
    return false;
  }
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string program = name;
  if (length > 0) {
    const std::string path(self, static_cast<std::size_t>(length));
    program = path.substr(0, path.find_last_of('/') + 1) + program;
  }
  std::vector<char*> argv;
  argv.push_back(program.data());
  for (std::size_t i = 1; i < args.size(); ++i) argv.push_back(const_cast<char*>(args[i].c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  std::fprintf(stderr, "vqdialog: cannot run %s for %s: %s\n", program.c_str(), what,
               std::strerror(errno));
  *status = 1;
  return true;
}

bool RunJob(const DialogOptions& /*options*/, const JobPaths& /*paths*/,
            const std::vector<KeywordChoice>& /*jobOptions*/, std::string* /*outcome*/,
            std::string* error) {
  *error = "printing is vqdialog-cups's command";
  return false;
}

bool FetchQueueStart(const std::string& /*server*/, const std::string& /*queue*/,
                     const std::string& /*folder*/, QueueStart* /*start*/, std::string* error) {
  *error = "a dialog on a queue is vqdialog-cups's command";
  return false;
}

bool SaveQueueDefaults(const DefaultsTarget& /*target*/,
                       const std::vector<KeywordChoice>& /*options*/, const std::string& /*ppd*/,
                       const DefaultsDecision& /*decision*/, std::string* /*confirmation*/,
                       std::string* error) {
  *error = "save-defaults is vqdialog-cups's command";
  return false;
}

}  // namespace vq::host
