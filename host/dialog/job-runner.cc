// The dialog's job: its name and its options string. Running it is run-job.cc's.
#include "host/dialog/job-runner.h"

namespace vq::host {

std::string JobTitle(const DialogOptions& options) {
  if (options.title) return *options.title;
  if (!options.jobFile.empty()) {
    return options.jobFile.substr(options.jobFile.find_last_of('/') + 1);
  }
  return "Untitled";
}

}  // namespace vq::host
