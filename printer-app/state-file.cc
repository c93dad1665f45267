// The state file written whole or not at all, readable by its owner only, at most once a second.
//
// PAPPL 1.3.1's papplSystemSaveState truncates the state file and writes it in place, mode 0666
// less the umask: a server that dies while it writes (or a full disk) leaves it empty or cut,
// and the next start has no printers and reuses job ids. Its main loop saves after every change,
// which under a stream of jobs is after every job. libpappl calls papplSystemSaveState through
// its dynamic symbol table (the main loop's save callback is its address), so the definition
// below, in the program, is the one called: it has libpappl's write a new file beside the state
// file, checks it, and renames it over the old one; a failed write keeps the last good one.
#include "printer-app/state-file.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

extern "C" void _papplSystemConfigChanged(pappl_system_t* system);

namespace vqapp {

namespace {

std::mutex save_mutex;
std::chrono::steady_clock::time_point last_save;

// Whether the state PAPPL wrote to path is whole: every printer's section closed, the last line
// ended.
bool WholeState(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string state = text.str();
  if (!in || state.empty() || state.back() != '\n') return false;
  std::size_t opened = 0, closed = 0;
  for (std::size_t at = 0; (at = state.find("<Printer ", at)) != std::string::npos; ++at) ++opened;
  for (std::size_t at = 0; (at = state.find("</Printer>", at)) != std::string::npos; ++at) ++closed;
  return opened == closed;
}

bool Sync(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

}  // namespace

bool SaveStateAtomically(pappl_system_t* system, const char* filename,
                         bool (*write_state)(pappl_system_t*, const char*)) {
  const std::string path = filename;
  const std::string fresh = path + ".new";
  unlink(fresh.c_str());
  // Made here with the owner's mode: libpappl's write keeps the mode of a file that exists.
  const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    papplLog(system, PAPPL_LOGLEVEL_ERROR,
             "Unable to create '%s'; the state kept is the last one saved.", fresh.c_str());
    return false;
  }
  close(fd);
  if (!write_state(system, fresh.c_str()) || !WholeState(fresh) || !Sync(fresh) ||
      rename(fresh.c_str(), path.c_str()) != 0) {
    unlink(fresh.c_str());
    papplLog(system, PAPPL_LOGLEVEL_ERROR,
             "Unable to write the state to '%s'; the state kept is the last one saved.",
             path.c_str());
    return false;
  }
  // The rename itself is kept once the folder is.
  const std::string::size_type slash = path.rfind('/');
  Sync(slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash));
  return true;
}

}  // namespace vqapp

extern "C" bool papplSystemSaveState(pappl_system_t* system, const char* filename) {
  using WriteState = bool (*)(pappl_system_t*, const char*);
  static const auto write_state =
      reinterpret_cast<WriteState>(dlsym(RTLD_NEXT, "papplSystemSaveState"));
  const std::lock_guard lock(vqapp::save_mutex);
  const auto now = std::chrono::steady_clock::now();
  if (papplSystemIsRunning(system) && now - vqapp::last_save < std::chrono::seconds(1)) {
    // Saved within the last second: marked as changed again, the main loop saves it later (at
    // the latest when it stops).
    _papplSystemConfigChanged(system);
    return true;
  }
  vqapp::last_save = now;
  return vqapp::SaveStateAtomically(system, filename, write_state);
}
