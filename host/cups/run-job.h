// Running the dialog's job: printed through the filter's core into a file, or submitted to a
// CUPS queue. In the programs that print (vqdialog-cups, vqdialog-serve).
#pragma once

#include <string>
#include <vector>

#include "host/core/command-line.h"
#include "host/dialog/job-runner.h"

namespace vq::host {

// Prints the job with its options (ReportedJobOptions) into options.output when that is set
// (PrintJobToFile), else submits it to options.queue. True with the outcome (the output file, or
// the job id) or false with a message.
bool RunJob(const DialogOptions& options, const JobPaths& paths,
            const std::vector<KeywordChoice>& jobOptions, std::string* outcome, std::string* error);

}  // namespace vq::host
