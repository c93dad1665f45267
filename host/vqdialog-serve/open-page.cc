// Opening the web dialog in a browser through a private forwarding file.
#include "host/vqdialog-serve/open-page.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

extern char** environ;

namespace vq::host::web {

// *folder is set as soon as the folder exists, so RemoveOpenedPage can clean up even when a later
// step returns false.
bool OpenPageInBrowser(const std::string& address, std::string* folder, std::string* error) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vqdialog-XXXXXX";
  // mkdtemp replaces the XXXXXX in place, so pattern holds the real path only after this call.
  if (!mkdtemp(pattern.data())) {
    *error = "cannot make a private folder for the page";
    return false;
  }
  *folder = pattern;
  const std::string file = pattern + "/open.html";
  {
    // The file's mode is fixed when it is created, so the narrowed mask is needed only while the
    // stream opens.
    const mode_t old = umask(077);
    std::ofstream out(file);
    umask(old);
    // The address holds only the loopback host, a port and a hexadecimal token.
    out << "<!DOCTYPE html><meta charset=\"utf-8\"><meta http-equiv=\"refresh\" content=\"0; url="
        << address << "\"><title>Print</title>";
    if (!out) {
      *error = "cannot write " + file;
      return false;
    }
  }
  const char* argv[] = {"xdg-open", file.c_str(), nullptr};
  pid_t pid = 0;
  // Zero means that xdg-open was started, not that a browser showed the page.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
      0) {
    *error = "cannot start xdg-open; open the address above in a browser";
    return false;
  }
  return true;
}

// An empty folder means that no page was made.
void RemoveOpenedPage(const std::string& folder) {
  if (folder.empty()) return;
  unlink((folder + "/open.html").c_str());
  rmdir(folder.c_str());
}

}  // namespace vq::host::web
