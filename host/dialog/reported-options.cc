// Filtering the job options by name, with a line on standard error for each setting left out.
#include "host/dialog/reported-options.h"

#include <cstdio>

#include "host/core/job-options.h"

namespace vq::host {

std::vector<KeywordChoice> ReportedJobOptions(const PrintDialog& dialog, const std::string& title) {
  std::vector<KeywordChoice> options;
  for (KeywordChoice& option : dialog.JobOptions(title)) {
    if (IsOptionName(option.first)) {
      options.push_back(std::move(option));
    } else {
      std::fprintf(stderr, "vqdialog: left out the setting \"%s\": not an option name\n",
                   option.first.c_str());
    }
  }
  return options;
}

}  // namespace vq::host
