// A throw-away CUPS scheduler for the end-to-end test: scripts/cupsd-sandbox.sh in a temporary
// folder on a free loopback port, stopped by its process id when the object goes, or by a
// watchdog process if the test process dies first.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/temp-folder.h"

namespace vq::e2e {

class CupsdSandbox {
 public:
  CupsdSandbox() = default;
  ~CupsdSandbox();
  CupsdSandbox(const CupsdSandbox&) = delete;
  CupsdSandbox& operator=(const CupsdSandbox&) = delete;

  // Starts the scheduler offering `filter` and `backend`; waits until it answers. On failure,
  // returns false with the reason in `error` (and stops whatever was started).
  bool Start(const std::filesystem::path& filter, const std::filesystem::path& backend,
             std::string& error);

  // Stops the scheduler (SIGTERM, then SIGKILL if it lingers) and reaps it.
  void Stop();

  // "127.0.0.1:PORT", for the -h option of the CUPS commands.
  std::string server() const;
  int port() const { return port_; }
  // The local socket, where clients are authenticated by their peer credentials.
  std::filesystem::path socket_path() const { return dir_ / "cups.sock"; }
  const std::filesystem::path& dir() const { return dir_; }

  // Makes filters use these LeakSanitizer suppressions (a copy that they can read); call before
  // Start.
  void SetLeakSuppressions(const std::filesystem::path& file) { leak_suppressions_ = file; }

  // Keeps the folder (for a look after a failed test) instead of deleting it.
  void KeepFolder();

  // The scheduler's error log, and its end for failure messages.
  std::string ErrorLog() const;
  std::string ErrorLogTail(std::size_t max_bytes = 6000) const;

 private:
  bool Running();
  void StartWatchdog();
  void StopWatchdog();

  std::filesystem::path dir_;
  int port_ = 0;
  pid_t pid_ = -1;
  pid_t watchdog_pid_ = -1;
  int watchdog_fd_ = -1;
  std::optional<testsupport::TempFolder> folder_;  // dir_, made by Start
  std::filesystem::path leak_suppressions_;
};

}  // namespace vq::e2e
