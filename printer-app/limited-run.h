// A converter (pdftops) run under the app's limits: wall-clock time and address space, so that a
// hostile document cannot keep the printer, the machine's memory or other users' jobs waiting.
#pragma once

#include <string>
#include <vector>

namespace vqapp {

struct ConversionLimits {
  int seconds = 60;       // wall-clock time of one conversion
  long megabytes = 1024;  // address space of the converter
};

// Runs argv (argv[0] found in PATH) with its standard output on out_fd and its standard input
// and error on /dev/null, under limits; waits for it. false with the reason in error when it
// could not run, failed, or went past a limit (then it is killed).
bool RunLimited(const std::vector<std::string>& argv, int out_fd, const ConversionLimits& limits,
                std::string& error);

}  // namespace vqapp
