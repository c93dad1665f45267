// The Printer Application run for a test: as an ordinary user (nobody when the test runs as
// root), with its own home and temporary folder, on a free loopback port, with one printer on a
// file: device whose jobs land in a folder of the test's.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run-program.h"
#include "tests/support/temp-folder.h"

namespace vq::apptest {

class AppServer {
 public:
  AppServer();
  ~AppServer();
  AppServer(const AppServer&) = delete;
  AppServer& operator=(const AppServer&) = delete;

  // Starts the server with extra environment variables and server options (NAME=VALUE) and
  // adds printer "t4410" (kept when its state already has it); false with the reason in error.
  bool Start(const std::vector<std::pair<std::string, std::string>>& environment,
             std::string& error, const std::vector<std::string>& server_options = {});
  // Shuts the server down; its exit status (a sanitizer's report makes it fail), or -1 when it
  // had to be killed or was not running.
  int Stop();

  // Runs a second server on this one's port with a home of its own; its exit status, or -1 when
  // it is still running after seconds (then it is killed).
  int RunSecondServer(int seconds) const;
  // The status line, headers and body of an HTTP GET of path from the web interface (with an
  // Authorization header when authorization is not empty), or of a POST of an URL-encoded form.
  std::string HttpGet(const std::string& path, const std::string& authorization = {}) const;
  std::string HttpPost(const std::string& path, const std::string& form) const;
  // The same through the server's local socket, as the test's own user (root in CI, whom the
  // server takes as an administrator there; the app's user otherwise).
  std::string LocalHttpGet(const std::string& path) const;
  std::string LocalHttpPost(const std::string& path, const std::string& form) const;
  // Where the app's sub-commands find the server's local socket.
  std::filesystem::path socket_path() const;
  // The app's user.
  static uid_t app_uid();

  int port() const { return port_; }
  std::string printer_uri() const;
  // The folder the printer's jobs are written to, one file per job.
  const std::filesystem::path& output_dir() const { return output_; }
  const std::filesystem::path& dir() const { return folder_.path(); }
  // The server's log.
  std::string Log() const;

  // Runs one of the app's sub-commands as the app's user, with the app's home.
  testsupport::ProgramRun Command(const std::vector<std::string>& arguments) const;
  // The same in a network namespace of its own (root only), where nothing leaves the machine:
  // for sub-commands that look for printers on the network (devices probes with SNMP
  // broadcasts).
  testsupport::ProgramRun CommandWithoutNetwork(const std::vector<std::string>& arguments) const;
  // Runs a program (ipptool) as the test's own user.
  static testsupport::ProgramRun Run(const std::vector<std::string>& argv);

  // The stream written for the job named job_name, once its file has stopped growing (at most
  // seconds); nothing when no such file appears.
  std::optional<std::string> WaitForJob(const std::string& job_name, int seconds) const;
  // Whether a file was written for the job named job_name.
  bool HasOutput(const std::string& job_name) const;

 private:
  std::string Http(const std::string& request, bool local = false) const;
  std::vector<std::string> AsAppUser(const std::vector<std::string>& argv) const;
  testsupport::RunOptions Options() const;

  testsupport::TempFolder folder_;
  std::filesystem::path home_, output_;
  std::vector<std::pair<std::string, std::string>> environment_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace vq::apptest
