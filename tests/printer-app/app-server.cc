// Running the Printer Application for a test.
#include "tests/printer-app/app-server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/loopback-port.h"

// Runs the app as a child process with its own home, temporary and output folders, and talks to it
// through sub-commands and raw HTTP. The constructor makes the folders, Start picks a port, spawns
// the server, polls until it accepts a connection and then adds the printer, and Stop or the
// destructor ends and reaps it. The server and its sub-commands get their environment from the
// same Options, so both see one home and one temporary folder. The port, the stored environment
// and the process id are set by Start, so requests and commands to the server make sense only
// after it.
extern char** environ;

namespace vq::apptest {

namespace fs = std::filesystem;

namespace {

constexpr char kAppUser[] = "nobody";

// Tells from a bare TCP connect whether something listens on the port; no request is sent, so it
// shows that the server accepts connections and nothing about its printers.
bool Answers(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(s);
  return ok;
}

// Gives the app's user a folder made by root.
void GiveToAppUser(const fs::path& path) {
  // Only root can give files away, and only then does the app run as another user; in an ordinary
  // run the folders already belong to the right one.
  if (getuid() != 0) return;
  const passwd* pw = getpwnam(kAppUser);
  if (pw == nullptr) return;
  if (chown(path.c_str(), pw->pw_uid, pw->pw_gid) != 0) return;
}

// This process's environment with names set to values (replacing their old values) and the
// names in unset removed.
std::vector<std::string> Environment(const std::vector<std::pair<std::string, std::string>>& set,
                                     const std::vector<std::string>& unset) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    // An entry without '=' gives npos here, so the whole entry counts as its name.
    const std::string name = entry.substr(0, entry.find('='));
    // Old values are dropped before the new ones are appended, because a second entry of the same
    // name would leave it to the program which one it reads.
    bool replaced = std::find(unset.begin(), unset.end(), name) != unset.end();
    for (const auto& [n, v] : set) replaced = replaced || n == name;
    if (!replaced) env.push_back(entry);
  }
  for (const auto& [name, value] : set) env.push_back(name + "=" + value);
  return env;
}

// Starts argv with env; the process id, or -1.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  // These arrays only borrow the strings of argv and env, which must stay unchanged until
  // posix_spawnp returns. Both need the closing null pointer, which marks their end for the new
  // program.
  std::vector<char*> c_argv, c_env;
  for (const auto& a : argv) c_argv.push_back(const_cast<char*>(a.c_str()));
  c_argv.push_back(nullptr);
  for (const auto& e : env) c_env.push_back(const_cast<char*>(e.c_str()));
  c_env.push_back(nullptr);
  pid_t pid = -1;
  // The p variant looks the program up in PATH, which setpriv needs as it is given without a
  // folder.
  if (posix_spawnp(&pid, c_argv[0], nullptr, nullptr, c_argv.data(), c_env.data()) != 0) return -1;
  return pid;
}

// Whether response holds a whole answer (its Content-Length, or its last chunk): PAPPL may keep
// the connection open for its timeout even when asked to close it.
bool Complete(const std::string& response) {
  const std::size_t end = response.find("\r\n\r\n");
  if (end == std::string::npos) return false;
  const std::string headers = response.substr(0, end);
  if (headers.find("\r\nTransfer-Encoding: chunked") != std::string::npos) {
    // The 9 is the 4 bytes of the blank line plus the 5 of the last chunk. Without that minimum,
    // headers ending in a 0, such as "timeout=60", would pass for the last chunk before a body
    // came.
    return response.size() >= end + 9 && response.compare(response.size() - 5, 5, "0\r\n\r\n") == 0;
  }
  const std::size_t length = headers.find("\r\nContent-Length: ");
  // An answer with neither header is never complete here, so Http reads it until the server closes
  // the connection.
  if (length == std::string::npos) return false;
  // 18 is the length of the searched text with its leading line break. With end at 34, a body of
  // "hello" and Content-Length 5, the response has 43 bytes, and 43 - 34 - 4 = 5 makes it whole.
  return response.size() - end - 4 >= std::stoul(headers.substr(length + 18));
}

}  // namespace

AppServer::AppServer() : folder_("vq-printer-app") {
  home_ = folder_.Path("home");
  output_ = folder_.Path("out");
  fs::create_directories(home_ / "tmp");
  fs::create_directories(output_);
  // The app's user must be able to pass through the folder to reach home and out, while writing in
  // the folder itself stays with the test's user.
  fs::permissions(folder_.path(), fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
  GiveToAppUser(home_);
  GiveToAppUser(home_ / "tmp");
  GiveToAppUser(output_);
}

AppServer::~AppServer() {
  Stop();
}

std::vector<std::string> AppServer::AsAppUser(const std::vector<std::string>& argv) const {
  // Without root there is no changing of users, and the test's own user is the app's.
  if (getuid() != 0) return argv;
  // PAPPL keeps per-user state; root's would be the system's. The app runs as an ordinary user.
  std::vector<std::string> out = {"setpriv", std::string("--reuid=") + kAppUser, "--regid=nogroup",
                                  "--clear-groups"};
  // setpriv replaces itself with the app, so the process id from Spawn is the server's own and
  // Stop can wait for it and kill it.
  out.insert(out.end(), argv.begin(), argv.end());
  return out;
}

testsupport::RunOptions AppServer::Options() const {
  testsupport::RunOptions options;
  options.environment = environment_;
  options.environment.emplace_back("HOME", home_.string());
  options.environment.emplace_back("TMPDIR", (home_ / "tmp").string());
  // Taken out so that settings of the machine or the calling user cannot lead the app to another
  // configuration folder or server.
  options.unset_environment = {"XDG_CONFIG_HOME", "CUPS_SERVER", "IPP_PORT"};
  options.merge_stderr = true;
  return options;
}

bool AppServer::Start(const std::vector<std::pair<std::string, std::string>>& environment,
                      std::string& error, const std::vector<std::string>& server_options) {
  // Kept for Options, so that later sub-commands run with the same variables as the server.
  environment_ = environment;
  port_ = testsupport::FreeLoopbackPort();
  std::vector<std::string> argv =
      AsAppUser({VQ_APP_PATH, "server", "-o", "listen-hostname=127.0.0.1", "-o",
                 "server-port=" + std::to_string(port_), "-o",
                 "log-file=" + (home_ / "app.log").string(), "-o", "log-level=info"});
  for (const std::string& option : server_options) {
    argv.push_back("-o");
    argv.push_back(option);
  }
  const testsupport::RunOptions options = Options();
  pid_ = Spawn(argv, Environment(options.environment, options.unset_environment));
  if (pid_ < 0) {
    error = "unable to start the app";
    return false;
  }
  // Waits in steps of 100 ms, 100 at most, so about 10 seconds. A server that exits at once is
  // noticed only when this time is over.
  for (int i = 0; i < 100 && !Answers(port_); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!Answers(port_)) {
    // From here on a failure leaves pid_ set, so that Stop or the destructor still reaps the
    // process.
    error = "the app does not answer on port " + std::to_string(port_) + "\n" + Log();
    return false;
  }
  const auto add = Command({"add", "-d", "t4410", "-m", "orvane-t4410", "-v",
                            "file://" + output_.string() + "?ext=prn"});
  // Printers survive in the app's home, so a Start after a Stop on the same object finds t4410
  // there, and that refusal counts as success.
  if (add.exit_status != 0 && add.out.find("already exists") == std::string::npos) {
    error = "add failed: " + add.out;
    return false;
  }
  return true;
}

int AppServer::Stop() {
  // Makes a second call harmless: the destructor calls Stop even after the test has done so.
  if (pid_ <= 0) return -1;
  // Its result is not looked at, since the wait below decides: up to 300 steps of 100 ms, about 30
  // seconds, before the server is killed.
  Command({"shutdown"});
  for (int i = 0; i < 300; ++i) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // Once reaped, the id may be given to another process, so it must not be waited for or
      // killed again.
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  return -1;
}

int AppServer::RunSecondServer(int seconds) const {
  // A home and temporary folder of its own leave the port as the thing the two servers compete
  // for, not the state or the local socket.
  const fs::path home = folder_.Path("second-home");
  fs::create_directories(home / "tmp");
  GiveToAppUser(home);
  GiveToAppUser(home / "tmp");
  const std::vector<std::string> argv =
      AsAppUser({VQ_APP_PATH, "server", "-o", "listen-hostname=127.0.0.1", "-o",
                 "server-port=" + std::to_string(port_)});
  // The id stays local: pid_ belongs to the first server, and this one is reaped before the method
  // returns, whichever way it ends.
  const pid_t pid =
      Spawn(argv, Environment({{"HOME", home.string()}, {"TMPDIR", (home / "tmp").string()}},
                              Options().unset_environment));
  // -2 means it could not be started and -3, below, that a signal ended it, which keeps both apart
  // from the -1 of a server still running.
  if (pid < 0) return -2;
  for (int i = 0; i < seconds * 10; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

std::string AppServer::HttpGet(const std::string& path, const std::string& authorization) const {
  const std::string credentials =
      authorization.empty() ? std::string() : "Authorization: " + authorization + "\r\n";
  return Http("GET " + path + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n" +
              credentials + "\r\n");
}

std::string AppServer::LocalHttpGet(const std::string& path) const {
  return Http("GET " + path + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n", true);
}

std::string AppServer::LocalHttpPost(const std::string& path, const std::string& form) const {
  return Http("POST " + path +
                  " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n"
                  "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                  std::to_string(form.size()) + "\r\n\r\n" + form,
              true);
}

uid_t AppServer::app_uid() {
  if (getuid() != 0) return getuid();
  const passwd* pw = getpwnam(kAppUser);
  return pw ? pw->pw_uid : 65534;
}

fs::path AppServer::socket_path() const {
  // The name carries the uid of the server's user, not of the caller, so a client under another
  // uid has to build it from app_uid too.
  return home_ / "tmp" / ("orvane-t4410-app" + std::to_string(app_uid()) + ".sock");
}

std::string AppServer::HttpPost(const std::string& path, const std::string& form) const {
  return Http("POST " + path +
              " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n"
              "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
              std::to_string(form.size()) + "\r\n\r\n" + form);
}

std::string AppServer::Http(const std::string& request, bool local) const {
  const int s = socket(local ? AF_UNIX : AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port_));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sockaddr_un unix_addr{};
  unix_addr.sun_family = AF_UNIX;
  // One byte less than the array, which was zeroed above, so the path always ends in a null byte;
  // a longer path would be cut.
  std::strncpy(unix_addr.sun_path, socket_path().c_str(), sizeof unix_addr.sun_path - 1);
  std::string response;
  const bool connected =
      local ? connect(s, reinterpret_cast<sockaddr*>(&unix_addr), sizeof unix_addr) == 0
            : connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  if (connected) {
    if (write(s, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      ssize_t n;
      // Complete is asked before each read, because a read after the whole answer would block
      // until the server closes the connection. A failed connect or write gives an empty string,
      // and an early close gives what had arrived.
      while (!Complete(response) && (n = read(s, buffer, sizeof buffer)) > 0)
        response.append(buffer, static_cast<std::size_t>(n));
    }
  }
  close(s);
  return response;
}

std::string AppServer::printer_uri() const {
  return "ipp://127.0.0.1:" + std::to_string(port_) + "/ipp/print/t4410";
}

std::string AppServer::Log() const {
  std::ifstream in(home_ / "app.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

testsupport::ProgramRun AppServer::Command(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv = {VQ_APP_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return testsupport::RunProgram(AsAppUser(argv), Options());
}

testsupport::ProgramRun AppServer::CommandWithoutNetwork(
    const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv = {VQ_APP_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  argv = AsAppUser(argv);
  // unshare has to come first, as root, since a new network namespace needs rights that setpriv
  // gives up. The order becomes unshare, setpriv, app.
  argv.insert(argv.begin(), {"unshare", "--net"});
  return testsupport::RunProgram(argv, Options());
}

testsupport::ProgramRun AppServer::Run(const std::vector<std::string>& argv) {
  // Options() is left out on purpose of the call: the program sees the test's own environment and
  // home, not the app's.
  testsupport::RunOptions options;
  options.merge_stderr = true;
  return testsupport::RunProgram(argv, options);
}

std::optional<std::string> AppServer::WaitForJob(const std::string& job_name, int seconds) const {
  const fs::path file = output_ / (job_name + ".prn");
  std::uintmax_t last = 0;
  for (int i = 0; i < seconds * 10; ++i) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    // Two equal sizes in a row count as finished: sizes of 0, 4096, 9000 and 9000 return at the
    // fourth look. An empty file never counts, and a missing one sets last back to 0.
    if (!error && size > 0 && size == last) {
      std::ifstream in(file, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      return text.str();
    }
    last = error ? 0 : size;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return std::nullopt;
}

bool AppServer::HasOutput(const std::string& job_name) const {
  std::error_code error;
  return fs::exists(output_ / (job_name + ".prn"), error) &&
         fs::file_size(output_ / (job_name + ".prn"), error) > 0;
}

}  // namespace vq::apptest
