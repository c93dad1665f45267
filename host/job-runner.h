// The end of a print dialog's run: the job's name and options, and the job sent through
// VQFilter into a file or submitted to a CUPS queue. Shared by the command line and the web
// dialog.
#pragma once

#include <string>
#include <vector>

#include "host/command-line.h"
#include "host/print-dialog.h"

namespace vq::host {

// The job's name: --title, else the job file's name for a command with a job, else "Untitled".
std::string JobTitle(const DialogOptions& options);

// What a job printed into a file (options.output) goes through: the PPD, and the filter
// program of --filter (empty: the filter's core, in this process). A job for a queue goes to
// options.queue on options.server.
struct JobPaths {
  std::string ppd;
  std::string filter;
};

// Prints the job with its options (ReportedJobOptions) into options.output when that is set
// (PrintJobToFile), else submits it to options.queue. True with the outcome (the output file, or
// the job id) or false with a message.
bool RunJob(const DialogOptions& options, const JobPaths& paths,
            const std::vector<KeywordChoice>& jobOptions, std::string* outcome, std::string* error);

}  // namespace vq::host
