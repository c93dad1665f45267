// The release and policy clients, on the server's release socket.
#include "printer-app/held-jobs-command.h"

#include <cups/cups.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "owners/cups-options.h"
#include "printer-app/release-socket.h"
#include "printer-app/requester.h"

namespace vqapp {

namespace {

struct CommandLine {
  std::string subcommand;
  std::map<std::string, std::string> options;  // -d, -j as printer-name, job-id; -o NAME=VALUE
};

// Nothing when argv names neither sub-command; error set when it does but is malformed.
std::optional<CommandLine> Parse(int argc, char* argv[], std::string& error) {
  CommandLine line;
  std::vector<std::string_view> words;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-d" || arg == "-j" || arg == "-o") {
      if (i + 1 >= argc) {
        error = "missing value after " + std::string(arg);
        continue;
      }
      const std::string value = argv[++i];
      if (arg == "-d") line.options["printer-name"] = value;
      if (arg == "-j") line.options["job-id"] = value;
      if (arg == "-o") {
        const auto parsed = vq::cups::UniqueOptions::Parse(value.c_str());
        for (int n = 0; n < parsed.count(); ++n) line.options[parsed[n].name] = parsed[n].value;
      }
    } else {
      words.push_back(arg);
    }
  }
  if (words.empty() || (words[0] != "release" && words[0] != "policy")) return std::nullopt;
  line.subcommand = words[0];
  if (words.size() > 1) error = "unexpected argument " + std::string(words[1]);
  return line;
}

// Where the release socket of uid's server may be: root's in /run, a user's in the public
// temporary folder (the caller's TMPDIR first, for the server of another user started with the
// same TMPDIR, which the caller may not write to).
std::vector<std::string> SocketPaths(const char* base_name, uid_t uid) {
  const std::string path = ReleaseSocketPath(base_name, uid);
  if (uid == 0) return {path};
  const std::string name = path.substr(path.rfind('/'));
  std::vector<std::string> paths;
  if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir && *tmpdir) paths.push_back(tmpdir + name);
  if (paths.empty() || paths.front() != path) paths.push_back(path);
  return paths;
}

// A descriptor that closes itself.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

// A connection to the release socket of the first of uids that runs a server and is that user:
// the peer's credentials must name the user, so a socket someone else planted at the path is
// never sent anything.
Fd Connect(const char* base_name, const std::vector<uid_t>& uids) {
  for (const uid_t uid : uids) {
    for (const std::string& path : SocketPaths(base_name, uid)) {
      sockaddr_un address{};
      if (path.size() >= sizeof address.sun_path) continue;
      address.sun_family = AF_UNIX;
      std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
      Fd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
      if (!fd || connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        continue;
      }
      if (PeerUidOfSocket(fd.get()) == uid) return fd;
      std::fprintf(stderr,
                   "%s: %s is not the server's (another user answers there); nothing is sent "
                   "there.\n",
                   base_name, path.c_str());
    }
  }
  return Fd();
}

// Reads the PIN: from the terminal without echo, else one line of standard input.
std::optional<std::string> ReadPin(const char* base_name, int job_id) {
  std::string pin;
  const bool terminal = isatty(0) != 0;
  termios saved{};
  if (terminal) {
    std::fprintf(stderr, "PIN for job %d: ", job_id);
    std::fflush(stderr);
    if (tcgetattr(0, &saved) != 0) return std::nullopt;
    termios quiet = saved;
    quiet.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL));
    quiet.c_lflag |= ICANON;
    if (tcsetattr(0, TCSAFLUSH, &quiet) != 0) return std::nullopt;
  }
  bool ended = false;
  char c = 0;
  while (read(0, &c, 1) == 1) {
    if (c == '\n') {
      ended = true;
      break;
    }
    // More than a PIN can hold is refused by the server all the same.
    if (pin.size() < 64) pin.push_back(c);
  }
  c = 0;
  if (terminal) {
    tcsetattr(0, TCSAFLUSH, &saved);
    std::fputc('\n', stderr);
  }
  if (!pin.empty() && pin.back() == '\r') pin.pop_back();
  if (!ended && pin.empty()) {
    std::fprintf(stderr, "%s: no PIN given.\n", base_name);
    return std::nullopt;
  }
  return pin;
}

// Sends request (lines, each ended by a line end) and reads the answer: its status line in
// status, the rest returned.
std::optional<std::string> Ask(const char* base_name, const Fd& fd, std::string& request,
                               std::string& status) {
  std::size_t sent = 0;
  while (sent < request.size()) {
    const ssize_t n = write(fd.get(), request.data() + sent, request.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  explicit_bzero(request.data(), request.size());
  shutdown(fd.get(), SHUT_WR);
  std::string answer;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  const std::size_t end = answer.find('\n');
  if (end == std::string::npos) {
    std::fprintf(stderr, "%s: the server did not answer.\n", base_name);
    return std::nullopt;
  }
  status = answer.substr(0, end);
  return answer.substr(end + 1);
}

// The exit status for an answer: 0 for ok, else 1 with the server's reason.
int Outcome(const char* base_name, const std::string& status, const std::string& text) {
  if (status == "ok") return 0;
  std::string reason = text;
  while (!reason.empty() && reason.back() == '\n') reason.pop_back();
  std::fprintf(stderr, "%s: %s.\n", base_name, reason.c_str());
  return 1;
}

int ListJobs(const char* base_name, const Fd& fd, const std::string& printer) {
  std::string request = "list\n" + printer + "\n";
  std::string status;
  const std::optional<std::string> text = Ask(base_name, fd, request, status);
  if (!text) return 1;
  if (const int result = Outcome(base_name, status, *text); result != 0) return result;
  std::istringstream lines(*text);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    std::printf("%s-%s\n", printer.c_str(), line.c_str());
    ++count;
  }
  if (count == 0) std::printf("No job of yours waits for a PIN on %s.\n", printer.c_str());
  return 0;
}

int Release(const char* base_name, const std::vector<uid_t>& uids, const std::string& printer,
            int job_id) {
  // The PIN first: the server is not kept waiting while it is typed.
  std::optional<std::string> pin = ReadPin(base_name, job_id);
  if (!pin) return 1;
  const Fd fd = Connect(base_name, uids);
  if (!fd) {
    explicit_bzero(pin->data(), pin->size());
    std::fprintf(stderr, "%s: no running server (start it with \"%s server\").\n", base_name,
                 base_name);
    return 1;
  }
  std::string request = "release\n" + printer + "\n" + std::to_string(job_id) + "\n" + *pin + "\n";
  explicit_bzero(pin->data(), pin->size());
  std::string status;
  const std::optional<std::string> text = Ask(base_name, fd, request, status);
  if (!text) return 1;
  if (const int result = Outcome(base_name, status, *text); result != 0) return result;
  std::printf("%s-%d released: it prints held behind its PIN.\n", printer.c_str(), job_id);
  return 0;
}

int Policy(const char* base_name, const Fd& fd, const CommandLine& line,
           const std::string& printer) {
  std::string request = "policy\n" + printer + "\n";
  for (const auto& [name, value] : line.options) {
    if (name == "printer-name" || name == "server-user") continue;
    request += name + "=" + value + "\n";
  }
  std::string status;
  const std::optional<std::string> text = Ask(base_name, fd, request, status);
  if (!text) return 1;
  if (const int result = Outcome(base_name, status, *text); result != 0) return result;
  std::fputs(text->c_str(), stdout);
  return 0;
}

}  // namespace

std::optional<int> RunHeldJobCommand(const char* base_name, int argc, char* argv[]) {
  std::string error;
  const std::optional<CommandLine> line = Parse(argc, argv, error);
  if (!line) return std::nullopt;
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s.\n", base_name, error.c_str());
    return 1;
  }
  const auto printer = line->options.find("printer-name");
  if (printer == line->options.end()) {
    std::fprintf(stderr, "%s: %s needs -d PRINTER.\n", base_name, line->subcommand.c_str());
    return 1;
  }
  std::vector<uid_t> uids = {getuid(), 0};
  if (const auto user = line->options.find("server-user"); user != line->options.end()) {
    const passwd* pw = getpwnam(user->second.c_str());
    if (pw == nullptr) {
      std::fprintf(stderr, "%s: no user %s.\n", base_name, user->second.c_str());
      return 1;
    }
    uids = {pw->pw_uid};
  }
  const auto job = line->options.find("job-id");
  if (line->subcommand == "release" && job != line->options.end()) {
    char* end = nullptr;
    const long job_id = std::strtol(job->second.c_str(), &end, 10);
    if (end == job->second.c_str() || *end != '\0' || job_id <= 0 || job_id > 0x7FFFFFFF) {
      std::fprintf(stderr, "%s: -j takes a job number.\n", base_name);
      return 1;
    }
    return Release(base_name, uids, printer->second, static_cast<int>(job_id));
  }
  const Fd fd = Connect(base_name, uids);
  if (!fd) {
    std::fprintf(stderr, "%s: no running server (start it with \"%s server\").\n", base_name,
                 base_name);
    return 1;
  }
  if (line->subcommand == "policy") return Policy(base_name, fd, *line, printer->second);
  return ListJobs(base_name, fd, printer->second);
}

}  // namespace vqapp
