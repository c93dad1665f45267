// The end of a print dialog's run: the job's name and where its file goes through (running it
// is cups/run-job.h's). Shared by the command line and the web dialog.
#pragma once

#include <string>
#include <vector>

#include "host/core/command-line.h"
#include "host/dialog/print-dialog.h"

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

}  // namespace vq::host
