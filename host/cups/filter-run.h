// Running a filter program the way CUPS runs one: PROGRAM job-id user title copies options,
// with PPD in the environment, the PostScript on standard input and the printer stream on
// standard output.
#pragma once

#include <string>
#include <vector>

#include "host/core/command-line.h"

namespace vq::host {

struct FilterProgramRun {
  std::string filter;   // the program
  std::string ppd;      // the printer's PPD, passed as PPD
  std::string user;     // the job's user
  std::string title;    // the job's title
  std::string options;  // the job options string
  int input = -1;       // the PostScript, as its standard input
  int output = -1;      // where the printer stream goes, as its standard output
};

// Runs the filter without a shell and waits for it. Returns its exit status (128 + signal
// number when a signal ended it), or -1 with a message when it could not be started.
int RunFilter(const FilterProgramRun& run, std::string* error);

// True when the job options hold a private credential option in any letter case (a key's
// envelope, a job password, a section or user name, an account): such options must not stand on a
// command line, which every local user can read.
bool OptionsHoldCredentials(const std::vector<KeywordChoice>& options);

// The login name of the process's user, or its numeric user id when it has no name.
std::string ProcessUserName();

}  // namespace vq::host
