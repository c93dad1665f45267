// The sub-command a command line names and its one-letter options, read as papplMainloop reads
// them, for the checks the app makes before PAPPL runs the command.
#pragma once

#include <string>

namespace vqapp {

// The sub-command (server, add, devices, ...); "" when the line names none (files to submit).
std::string SubcommandOf(int argc, char* argv[]);

// The value of the one-letter option letter (-v URI); "" when absent.
std::string OptionOf(int argc, char* argv[], char letter);

}  // namespace vqapp
