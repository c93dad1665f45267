// The secure-print policy kept as NAME=VALUE lines in a file of the printer's own.
#include "printer-app/secure-print-policy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>

#include "printer-app/app-context.h"

namespace vqapp {

namespace {

// Turns a printer's policy into text and back, in a file whose path is the units path with its
// last six characters replaced, so NAME.units becomes NAME.policy. SavePolicy writes what
// DescribePolicy produces, and PolicyOf reads it back through ParseSecurePrint and ParseWaitTime,
// so the names and value forms on both sides must stay in step. With no units folder set, reading
// gives the defaults and saving fails.
std::string PolicyPath(const AppContext& context, const std::string& printer_name) {
  const std::string units = context.UnitsPath(printer_name);
  return units.substr(0, units.size() - std::string(".units").size()) + ".policy";
}

}  // namespace

const char* SecurePrintKeyword(SecurePrint value) {
  return value == SecurePrint::kAsk ? "ask" : "job";
}

std::optional<SecurePrint> ParseSecurePrint(const std::string& keyword) {
  if (keyword == "ask") return SecurePrint::kAsk;
  if (keyword == "job") return SecurePrint::kJob;
  return std::nullopt;
}

std::optional<long> ParseWaitTime(const std::string& text) {
  long value = 0;
  const char* end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, value);
  // from_chars skips no leading blanks and reports a number too big for long as an error; "-5"
  // parses but is refused by the value test.
  if (error != std::errc() || rest == text.data() || value <= 0) return std::nullopt;
  long unit = 1;
  if (rest != end) {
    if (rest + 1 != end) return std::nullopt;
    switch (*rest) {
      case 's':
        unit = 1;
        break;
      case 'm':
        unit = 60;
        break;
      case 'h':
        unit = 60 * 60;
        break;
      case 'd':
        unit = 24 * 60 * 60;
        break;
      default:
        return std::nullopt;
    }
  }
  // At most a year: a longer wait is a mistake, and the product must not overflow.
  if (value > 366L * 24 * 60 * 60 / unit) return std::nullopt;
  // For "15m" the limit above is 31622400 / 60 = 527040, so 15 passes and gives 15 * 60 = 900.
  return value * unit;
}

SecurePrintPolicy PolicyOf(const AppContext& context, const std::string& printer_name) {
  SecurePrintPolicy policy;
  if (context.units_dir.empty()) return policy;
  std::ifstream in(PolicyPath(context, printer_name));
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    if (name == "secure-print") {
      // A value that does not parse leaves the default, or an earlier line's value, in place.
      if (const auto parsed = ParseSecurePrint(value)) policy.secure_print = *parsed;
    } else if (name == "pin-wait-time") {
      if (const auto parsed = ParseWaitTime(value)) policy.wait_seconds = *parsed;
    }
  }
  return policy;
}

bool SavePolicy(const AppContext& context, const std::string& printer_name,
                const SecurePrintPolicy& policy) {
  if (context.units_dir.empty()) return false;
  // A new file of the server's own, readable by it only, renamed over the old one: a reader
  // never sees half a policy.
  const std::string path = PolicyPath(context, printer_name);
  const std::string temporary = path + ".new";
  // O_EXCL below refuses an existing file, so one left by an interrupted save has to go first.
  unlink(temporary.c_str());
  const int fd =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string text = DescribePolicy(policy);
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // close stands first in the test so that the descriptor is released even after a short write.
  if (close(fd) != 0 || !written || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

std::string DescribePolicy(const SecurePrintPolicy& policy) {
  return std::string("secure-print=") + SecurePrintKeyword(policy.secure_print) +
         "\npin-wait-time=" + std::to_string(policy.wait_seconds) + "\n";
}

}  // namespace vqapp
