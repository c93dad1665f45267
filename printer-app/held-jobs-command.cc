// The release and policy clients, on the server's local socket.
#include "printer-app/held-jobs-command.h"

#include <cups/cups.h>
#include <pappl/pappl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "owners/cups-owners.h"
#include "printer-app/held-jobs-ops.h"
#include "printer-app/secure-print-policy.h"

namespace vqapp {

namespace {

using vq::cups::UniqueHttp;
using vq::cups::UniqueIpp;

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
        cups_option_t* parsed = nullptr;
        const int count = cupsParseOptions(value.c_str(), 0, &parsed);
        for (int n = 0; n < count; ++n) line.options[parsed[n].name] = parsed[n].value;
        cupsFreeOptions(count, parsed);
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

// Where the server of uid keeps its socket: root's in /run, a user's in their temporary folder
// (the caller's TMPDIR first, for a server of another user started with the same TMPDIR; PAPPL
// itself takes TMPDIR only when the caller may write there).
std::vector<std::string> SocketPaths(const char* base_name, uid_t uid) {
  if (uid == 0) return {"/run/" + std::string(base_name) + ".sock"};
  const std::string name = "/" + std::string(base_name) + std::to_string(uid) + ".sock";
  std::vector<std::string> paths;
  if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir && *tmpdir) paths.push_back(tmpdir + name);
  paths.push_back(papplGetTempDir() + name);
  return paths;
}

// The uid of the server at the other end of the connection.
std::optional<uid_t> ServerUid(http_t* http) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (getsockopt(httpGetFd(http), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
      size != sizeof credentials) {
    return std::nullopt;
  }
  return credentials.uid;
}

// A connection to the server of the first of uids that runs one and is that user, with its
// socket path in socket.
UniqueHttp Connect(const char* base_name, const std::vector<uid_t>& uids, std::string& socket) {
  for (const uid_t uid : uids) {
    for (const std::string& path : SocketPaths(base_name, uid)) {
      socket = path;
      UniqueHttp http(httpConnect2(socket.c_str(), 0, nullptr, AF_LOCAL,
                                   HTTP_ENCRYPTION_IF_REQUESTED, 1, 30000, nullptr));
      if (!http) continue;
      const std::optional<uid_t> server = ServerUid(http.get());
      if (server && *server == uid) return http;
      std::fprintf(stderr,
                   "%s: %s is not the server's socket (it belongs to another user); "
                   "nothing is sent there.\n",
                   base_name, socket.c_str());
    }
  }
  return nullptr;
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
    // More than a PIN can hold is refused by the server; a line has no end.
    if (pin.size() < 64) pin.push_back(c);
  }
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

UniqueIpp NewRequest(ipp_op_t op, const std::string& printer_name) {
  UniqueIpp request(ippNewRequest(op));
  char uri[1024];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                   "/ipp/print/%s", printer_name.c_str());
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  return request;
}

// The server's answer to request; false with the reason printed when it failed.
UniqueIpp Send(const char* base_name, http_t* http, UniqueIpp request, bool& ok) {
  UniqueIpp response(cupsDoRequest(http, request.release(), "/ipp/print"));
  ok = response && cupsLastError() < IPP_STATUS_REDIRECTION_OTHER_SITE;
  if (!ok) std::fprintf(stderr, "%s: %s.\n", base_name, cupsLastErrorString());
  return response;
}

int ListJobs(const char* base_name, http_t* http, const std::string& printer) {
  bool ok = false;
  UniqueIpp response = Send(base_name, http, NewRequest(kOpListWaitingJobs, printer), ok);
  if (!ok) return 1;
  int count = 0;
  for (ipp_attribute_t* attr = ippFirstAttribute(response.get()); attr != nullptr;
       attr = ippNextAttribute(response.get())) {
    const char* name = ippGetName(attr);
    if (name == nullptr || std::strcmp(name, "job-id") != 0) continue;
    const int job_id = ippGetInteger(attr, 0);
    ipp_attribute_t* job_name = ippNextAttribute(response.get());
    const char* title = job_name ? ippGetString(job_name, 0, nullptr) : nullptr;
    std::printf("%s-%d\t%s\n", printer.c_str(), job_id, title ? title : "");
    ++count;
  }
  if (count == 0) std::printf("No job of yours waits for a PIN on %s.\n", printer.c_str());
  return 0;
}

int Release(const char* base_name, http_t* http, const std::string& printer, int job_id) {
  std::optional<std::string> pin = ReadPin(base_name, job_id);
  if (!pin) return 1;
  UniqueIpp request = NewRequest(kOpGiveJobPin, printer);
  ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_id);
  ippAddOctetString(request.get(), IPP_TAG_OPERATION, "job-password", pin->data(),
                    static_cast<int>(pin->size()));
  explicit_bzero(pin->data(), pin->size());
  bool ok = false;
  Send(base_name, http, std::move(request), ok);
  if (!ok) return 1;
  std::printf("%s-%d released: it prints held behind its PIN.\n", printer.c_str(), job_id);
  return 0;
}

int Policy(const char* base_name, http_t* http, const CommandLine& line,
           const std::string& printer) {
  UniqueIpp request = NewRequest(kOpSecurePrintPolicy, printer);
  if (const auto it = line.options.find("secure-print"); it != line.options.end()) {
    if (!ParseSecurePrint(it->second)) {
      std::fprintf(stderr, "%s: secure-print is ask or job.\n", base_name);
      return 1;
    }
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "secure-print", nullptr,
                 it->second.c_str());
  }
  if (const auto it = line.options.find("pin-wait-time"); it != line.options.end()) {
    const std::optional<long> seconds = ParseWaitTime(it->second);
    if (!seconds) {
      std::fprintf(stderr,
                   "%s: pin-wait-time is a time such as 3600, 90m, 24h or 2d (at most 366d).\n",
                   base_name);
      return 1;
    }
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "pin-wait-time",
                  static_cast<int>(*seconds));
  }
  for (const auto& [name, value] : line.options) {
    if (name != "printer-name" && name != "secure-print" && name != "pin-wait-time" &&
        name != "server-user") {
      std::fprintf(stderr, "%s: policy has no option %s.\n", base_name, name.c_str());
      return 1;
    }
  }
  bool ok = false;
  UniqueIpp response = Send(base_name, http, std::move(request), ok);
  if (!ok) return 1;
  SecurePrintPolicy policy;
  ipp_attribute_t* secure_print = ippFindAttribute(response.get(), "secure-print", IPP_TAG_KEYWORD);
  ipp_attribute_t* wait = ippFindAttribute(response.get(), "pin-wait-time", IPP_TAG_INTEGER);
  if (secure_print) {
    policy.secure_print =
        ParseSecurePrint(ippGetString(secure_print, 0, nullptr)).value_or(SecurePrint::kJob);
  }
  if (wait) policy.wait_seconds = ippGetInteger(wait, 0);
  std::fputs(DescribePolicy(policy).c_str(), stdout);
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
  std::string socket;
  UniqueHttp http = Connect(base_name, uids, socket);
  if (!http) {
    std::fprintf(stderr, "%s: no running server (start it with \"%s server\").\n", base_name,
                 base_name);
    return 1;
  }
  if (line->subcommand == "policy") return Policy(base_name, http.get(), *line, printer->second);
  const auto job = line->options.find("job-id");
  if (job == line->options.end()) return ListJobs(base_name, http.get(), printer->second);
  char* end = nullptr;
  const long job_id = std::strtol(job->second.c_str(), &end, 10);
  if (end == job->second.c_str() || *end != '\0' || job_id <= 0 || job_id > 0x7FFFFFFF) {
    std::fprintf(stderr, "%s: -j takes a job number.\n", base_name);
    return 1;
  }
  return Release(base_name, http.get(), printer->second, static_cast<int>(job_id));
}

}  // namespace vqapp
