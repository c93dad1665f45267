// The release socket: peer credentials, the three requests, their answers.
#include "printer-app/release-socket.h"

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "printer-app/app-context.h"
#include "printer-app/driver-data.h"
#include "printer-app/pin-wait.h"
#include "printer-app/requester.h"
#include "printer-app/secure-print-policy.h"
#include "printer-app/server-socket.h"

namespace vqapp {

namespace {

// Serves local users' requests over a Unix socket, one connection at a time on a detached thread.
// StartReleaseSocket claims the path, listens and starts ServeForever, which passes each
// connection to Serve and writes back the status line and text. Serve asks the kernel who is
// calling, reads until the client ends its writing, splits the lines, finds the printer and hands
// over to List, Release or Policy with the caller's identity. The limit here is tested before each
// read of at most 512 bytes, so a request can reach 4095 + 512 = 4607 bytes.
constexpr std::size_t kMaxRequest = 4096;

// A default Answer is a success without text, which Release returns as {} for a released job.
struct Answer {
  std::string status = "ok";
  std::string text;
};

// Adds the newline that ends the text line, so messages are passed without one.
Answer Fail(const char* status, const std::string& text) {
  return {status, text + "\n"};
}

// The caller the kernel names for the connected socket fd.
std::optional<Releaser> CallerOf(int fd) {
  const std::optional<uid_t> uid = PeerUidOfSocket(fd);
  if (!uid) return std::nullopt;
  Releaser caller;
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  // The found name points into buffer, so it is copied into caller.user before the buffer goes
  // away.
  if (getpwuid_r(*uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    caller.user = found->pw_name;
  } else {
    // A uid without a readable account entry still gets a name: uid 1234 becomes "#1234".
    caller.user = "#" + std::to_string(static_cast<long long>(*uid));
  }
  caller.admin = IsServerOwnerOrRoot(*uid);
  return caller;
}

// The callback is a plain function pointer and can capture nothing, so the name and the result
// travel through Search. The walk does not stop at a match: were two names equal, the last would
// be returned. Null when none matches.
pappl_printer_t* FindPrinter(pappl_system_t* system, const std::string& name) {
  struct Search {
    const std::string* name;
    pappl_printer_t* found = nullptr;
  } search{&name};
  papplSystemIteratePrinters(
      system,
      [](pappl_printer_t* printer, void* data) {
        auto* s = static_cast<Search*>(data);
        if (*s->name == papplPrinterGetName(printer)) s->found = printer;
      },
      &search);
  return search.found;
}

// Only the caller's own user name is asked about, for an administrator too. Each line is the job
// id, a tab and the job's name.
Answer List(AppContext& context, pappl_printer_t* printer, const Releaser& caller) {
  Answer answer;
  for (const int job_id : WaitingJobIds(context, printer, caller.user)) {
    pappl_job_t* job = papplPrinterFindJob(printer, job_id);
    // The ids were collected beforehand, so one may no longer lead to a job; it is left out of the
    // list.
    if (job == nullptr) continue;
    const char* name = papplJobGetName(job);
    answer.text += std::to_string(job_id) + "\t" + (name ? name : "") + "\n";
  }
  return answer;
}

// The PIN is a reference to Serve's own line, so no further copy is made here and Serve's wiping
// reaches the same string.
Answer Release(AppContext& context, pappl_printer_t* printer, const Releaser& caller,
               const std::string& job_text, std::string& pin) {
  char* end = nullptr;
  const long job_id = std::strtol(job_text.c_str(), &end, 10);
  // The whole text must be a positive number: "12" is looked up, while "", "12x" and "-3" are not.
  // The upper bound keeps the cast to int in range and also rejects the LONG_MAX that strtol gives
  // on overflow.
  pappl_job_t* job = end != job_text.c_str() && *end == '\0' && job_id > 0 && job_id < 0x7FFFFFFF
                         ? papplPrinterFindJob(printer, static_cast<int>(job_id))
                         : nullptr;
  if (job == nullptr) return Fail("not-found", "no job " + job_text);
  std::string reason;
  const ReleaseStatus status = ReleaseWithPin(context, job, caller, pin, reason);
  switch (status) {
    case ReleaseStatus::kReleased:
      return {};
    case ReleaseStatus::kForbidden:
      return Fail("forbidden", reason);
    case ReleaseStatus::kNotWaiting:
      return Fail("not-found", reason);
    case ReleaseStatus::kRefused:
      break;
  }
  return Fail("refused", reason);
}

// Without settings it shows the policy to any caller. Settings change a local copy that is saved
// only once all are accepted, so "secure-print=job" followed by an unknown option changes nothing.
// A setting given twice takes its last value.
Answer Policy(AppContext& context, pappl_printer_t* printer, const Releaser& caller,
              const std::vector<std::string>& settings) {
  const std::string name = papplPrinterGetName(printer);
  SecurePrintPolicy policy = PolicyOf(context, name);
  if (!settings.empty()) {
    if (!caller.admin) {
      return Fail("forbidden", "only the server's own user or root may set a printer's policy");
    }
    for (const std::string& setting : settings) {
      const auto eq = setting.find('=');
      // Without "=", eq is npos and substr takes the whole setting as the key, with an empty
      // value.
      const std::string key = setting.substr(0, eq);
      const std::string value = eq == std::string::npos ? "" : setting.substr(eq + 1);
      if (key == "secure-print") {
        const auto parsed = ParseSecurePrint(value);
        if (!parsed) return Fail("refused", "secure-print is ask or job");
        policy.secure_print = *parsed;
      } else if (key == "pin-wait-time") {
        const auto parsed = ParseWaitTime(value);
        if (!parsed) {
          return Fail("refused",
                      "pin-wait-time is a time such as 3600, 90m, 24h or 2d (at most 366d)");
        }
        policy.wait_seconds = *parsed;
      } else {
        return Fail("refused", "policy has no option " + key);
      }
    }
    // Tests the resulting policy, not just the new settings: a change of pin-wait-time alone is
    // also refused if the policy is already "ask" and the printer has no hard disk.
    if (policy.secure_print == SecurePrint::kAsk && !HasHardDisk(context.UnitsOf(printer))) {
      return Fail("refused", "secure-print=ask needs a PIN-capable printer, and " + name +
                                 " has no hard disk installed (units -o OptionHardDisk=True)");
    }
    if (!SavePolicy(context, name, policy)) {
      return Fail("error", "unable to keep the policy of " + name);
    }
  }
  return {"ok", DescribePolicy(policy)};
}

// Answers the request read from fd; the PIN in it is wiped afterwards.
Answer Serve(pappl_system_t* system, AppContext& context, int fd) {
  const std::optional<Releaser> caller = CallerOf(fd);
  if (!caller) return Fail("error", "unable to tell who is asking");
  std::string request;
  char buffer[512];
  while (request.size() < kMaxRequest) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Zero is the client's end of writing. A receive timeout gives -1 and ends the loop too, and
    // what has arrived by then is parsed.
    if (n <= 0) break;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  explicit_bzero(buffer, sizeof buffer);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < request.size()) {
    const std::size_t end = request.find('\n', start);
    // The last line may lack its newline: "list\nlp" and "list\nlp\n" both give two lines. An
    // empty line in between is kept and counts.
    lines.push_back(request.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // The lines hold their own copies, so the joined request can be wiped before it is acted on.
  explicit_bzero(request.data(), request.size());
  Answer answer;
  // Must come first: the branches below read lines[0] and lines[1], and Policy's settings start at
  // begin() + 2.
  if (lines.size() < 2) {
    answer = Fail("error", "bad request");
  } else if (papplSystemIsShutdown(system)) {
    answer = Fail("error", "the server is shutting down");
  } else if (pappl_printer_t* printer = FindPrinter(system, lines[1]); printer == nullptr) {
    answer = Fail("not-found", "no printer " + lines[1]);
  } else if (lines[0] == "list" && lines.size() == 2) {
    answer = List(context, printer, *caller);
  } else if (lines[0] == "release" && lines.size() == 4) {
    answer = Release(context, printer, *caller, lines[2], lines[3]);
  } else if (lines[0] == "policy") {
    answer = Policy(context, printer, *caller, {lines.begin() + 2, lines.end()});
  } else {
    answer = Fail("error", "bad request");
  }
  // Done after the answer is built, since the handlers still read these strings.
  for (std::string& line : lines) explicit_bzero(line.data(), line.size());
  return answer;
}

void ServeForever(pappl_system_t* system, AppContext* context, int listener) {
  for (;;) {
    const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      // Neither error concerns the listener: a signal interrupted the wait, or that one client
      // left before it was accepted.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    // A caller that never ends its request does not hold the others up for long.
    timeval timeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    const Answer answer = Serve(system, *context, fd);
    const std::string text = answer.status + "\n" + answer.text;
    [[maybe_unused]] const ssize_t written = write(fd, text.data(), text.size());
    close(fd);
  }
}

}  // namespace

// The uid in the name keeps the servers of different users apart in the shared folder: base name
// "app" and uid 1000 give "app1000-release.sock".
std::string ReleaseSocketPath(const std::string& base_name, uid_t uid) {
  if (uid == 0) return "/run/" + base_name + "-release.sock";
  return PublicTempDir() + "/" + base_name + std::to_string(static_cast<long long>(uid)) +
         "-release.sock";
}

bool StartReleaseSocket(pappl_system_t* system, AppContext& context, std::string& error) {
  const std::string path = ReleaseSocketPath(context.base_name, getuid());
  sockaddr_un address{};
  // Equal length is refused too, because sun_path must also hold the terminating zero byte copied
  // below.
  if (path.size() >= sizeof address.sun_path) {
    error = path + " is too long for a socket";
    return false;
  }
  // The folder may be /tmp: only a socket of this user's own (one left by an earlier run) is
  // removed; anything else someone put there stops the server.
  struct stat info {};
  // lstat looks at the path itself, so a symbolic link is not followed and fails the socket test.
  if (lstat(path.c_str(), &info) == 0) {
    if (info.st_uid != getuid() || !S_ISSOCK(info.st_mode)) {
      error = path + " belongs to another user or is not a socket: remove it";
      return false;
    }
    // bind fails on a path that already exists, even if no process listens there any more.
    unlink(path.c_str());
  }
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) {
    error = std::string("unable to make a socket: ") + std::strerror(errno);
    return false;
  }
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // Every local user may connect: each request is decided by the caller's credentials.
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      chmod(path.c_str(), 0666) != 0 || listen(listener, 16) != 0) {
    // The error text is built before close, which could change errno.
    error = "unable to listen on " + path + ": " + std::strerror(errno);
    close(listener);
    return false;
  }
  // The detached thread keeps using system and context, so both must outlive it; nothing here
  // stops or joins it.
  std::thread(ServeForever, system, &context, listener).detach();
  return true;
}

}  // namespace vqapp
