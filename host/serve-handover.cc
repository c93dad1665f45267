// vqdialog's side of the serve command: it runs vqdialog-serve, found next to itself, with the
// same arguments. The web server never enters this program.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "host/serve-command.h"

namespace vq::host {

bool HandOverServe(const std::vector<std::string>& args, const DialogOptions& options,
                   int* status) {
  if (options.command != Command::kServe) return false;
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string program = "vqdialog-serve";
  if (length > 0) {
    const std::string path(self, static_cast<std::size_t>(length));
    program = path.substr(0, path.find_last_of('/') + 1) + program;
  }
  std::vector<char*> argv;
  argv.push_back(program.data());
  for (std::size_t i = 1; i < args.size(); ++i) argv.push_back(const_cast<char*>(args[i].c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  std::fprintf(stderr, "vqdialog: cannot run %s for serve: %s\n", program.c_str(),
               std::strerror(errno));
  *status = 1;
  return true;
}

int Serve(PrintDialog& /*dialog*/, const DialogOptions& /*options*/, const JobPaths& /*paths*/,
          const DefaultPaths& /*defaults*/) {
  // Not reached: HandOverServe took the command.
  std::fputs("vqdialog: serve is vqdialog-serve's command\n", stderr);
  return 1;
}

}  // namespace vq::host
