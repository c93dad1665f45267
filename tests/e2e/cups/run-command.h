// Runs a program for the CUPS end-to-end test and collects what it prints.
#pragma once

#include <string>
#include <vector>

namespace vq::e2e {

struct CommandResult {
  int exit_status = -1;  // -1 when the program could not be run or was killed
  std::string output;    // standard output and standard error, interleaved
};

// Runs argv[0] (looked up in PATH) with argv and waits for it.
CommandResult RunCommand(const std::vector<std::string>& argv);

}  // namespace vq::e2e
