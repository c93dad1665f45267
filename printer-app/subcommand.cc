// Reading a sub-command line: options with a value (-d NAME, -o NAME=VALUE, ...) and the first
// word that is not an option's value.
#include "printer-app/subcommand.h"

#include <cstring>
#include <string_view>

namespace vqapp {

namespace {

// The options of papplMainloop's command lines that take a value.
bool TakesValue(std::string_view arg) {
  return arg.size() == 2 && arg[0] == '-' && std::strchr("dhjmnotuv", arg[1]) != nullptr;
}

}  // namespace

std::string SubcommandOf(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (TakesValue(arg)) {
      ++i;
    } else if (!arg.empty() && arg[0] != '-') {
      static constexpr std::string_view kSubcommands[] = {
          "add",     "autoadd", "cancel",   "default", "delete", "devices",
          "drivers", "jobs",    "modify",   "options", "pause",  "printers",
          "resume",  "server",  "shutdown", "status",  "submit", "units"};
      for (const std::string_view known : kSubcommands) {
        if (arg == known) return std::string(arg);
      }
      return {};
    }
  }
  return {};
}

std::string OptionOf(int argc, char* argv[], char letter) {
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string_view arg = argv[i];
    if (TakesValue(arg)) {
      if (arg[1] == letter) return argv[i + 1];
      ++i;
    }
  }
  return {};
}

}  // namespace vqapp
