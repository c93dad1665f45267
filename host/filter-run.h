// Running the job filter the way CUPS runs it: VQFilter job-id user title copies options file,
// with PPD in the environment and the printer stream on standard output.
#pragma once

#include <string>

namespace vq::host {

struct FilterJob {
  std::string filter;   // the VQFilter program
  std::string ppd;      // the printer's PPD, passed as PPD
  std::string user;     // the job's user
  std::string title;    // the job's title
  std::string options;  // the job options string
  std::string jobFile;  // the PostScript job
  std::string output;   // where the printer stream goes (created or replaced)
};

// Runs the filter without a shell and waits for it. Returns its exit status (128 + signal
// number when a signal ended it), or -1 with a message when it could not be started.
int RunFilter(const FilterJob& job, std::string* error);

// The login name of the process's user, or its numeric user id when it has no name.
std::string ProcessUserName();

}  // namespace vq::host
