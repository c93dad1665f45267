// Running another of vqdialog's programs in place of this one.
#include "host/program/handover.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace vq::host {

int HandOver(const std::string& name, const std::vector<std::string>& args,
             const std::string& what) {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string program = name;
  // readlink adds no terminator, so the length bounds the path. The slash is kept:
  // /usr/bin/vqdialog with the name vqdialog-cups gives /usr/bin/vqdialog-cups.
  if (length > 0) {
    const std::string path(self, static_cast<std::size_t>(length));
    program = path.substr(0, path.find_last_of('/') + 1) + program;
  }
  std::vector<char*> argv;
  argv.push_back(program.data());
  // These pointers borrow the text of args and program, so neither may change before execv.
  for (std::size_t i = 1; i < args.size(); ++i) argv.push_back(const_cast<char*>(args[i].c_str()));
  argv.push_back(nullptr);
  // On success execv does not return, so reaching the next line means it failed.
  execv(program.c_str(), argv.data());
  std::fprintf(stderr, "vqdialog: cannot run %s for %s: %s\n", program.c_str(), what.c_str(),
               std::strerror(errno));
  return 1;
}

}  // namespace vq::host
