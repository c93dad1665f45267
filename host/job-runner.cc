// Running or submitting the dialog's job.
#include "host/job-runner.h"

#include "host/cups-submit.h"
#include "host/filter-run.h"
#include "host/job-options.h"
#include "host/print-job.h"

namespace vq::host {

// Names the job, turns the dialog's settings into option text and sends the job one of two ways.
// RunJob prints through the filter into a file when an output path is set, and otherwise submits
// to the queue. The outcome is that path or the job id as text, and it is written only on success.
std::string JobTitle(const DialogOptions& options) {
  if (options.title) return *options.title;
  if (!options.jobFile.empty()) {
    // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so "a.ps" stays whole
    // while "/tmp/a.ps" becomes "a.ps".
    return options.jobFile.substr(options.jobFile.find_last_of('/') + 1);
  }
  return "Untitled";
}

std::string JobOptionsText(PrintDialog& dialog, const std::string& title,
                           std::vector<std::string>* dropped) {
  return FormatJobOptions(dialog.JobOptions(title), dropped);
}

bool RunJob(const DialogOptions& options, const JobPaths& paths, const std::string& jobOptions,
            std::string* outcome, std::string* error) {
  const std::string title = JobTitle(options);
  if (!options.output.empty()) {
    PrintJob job;
    job.filter = paths.filter;
    job.ppd = paths.ppd;
    job.user = options.user ? *options.user : ProcessUserName();
    job.title = title;
    job.options = jobOptions;
    job.jobFile = options.jobFile;
    job.output = options.output;
    if (!PrintJobToFile(job, error)) return false;
    *outcome = options.output;
    return true;
  }
  QueueJob job;
  job.server = options.server.value_or("");
  job.queue = options.queue;
  job.title = title;
  job.options = jobOptions;
  job.jobFile = options.jobFile;
  job.copies = options.copies;
  const int jobId = SubmitJob(job, error);
  // An id of 0 or less is taken as a failed submission.
  if (jobId <= 0) return false;
  *outcome = std::to_string(jobId);
  return true;
}

}  // namespace vq::host
