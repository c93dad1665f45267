// Running or submitting the dialog's job: through the filter's core or libcups, so this is
// linked only into the programs that print (vqdialog-cups, vqdialog-serve).
#include "host/cups/run-job.h"

#include "host/cups/cups-submit.h"
#include "host/cups/filter-run.h"
#include "host/cups/print-job.h"

namespace vq::host {

bool RunJob(const DialogOptions& options, const JobPaths& paths,
            const std::vector<KeywordChoice>& jobOptions, std::string* outcome,
            std::string* error) {
  const std::string title = JobTitle(options);
  if (!options.output.empty()) {
    PrintJob job;
    job.filter = paths.filter;
    job.ppd = paths.ppd;
    job.user = options.user ? *options.user : ProcessUserName();
    job.title = title;
    job.options = jobOptions;
    job.copies = options.copies;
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
  if (jobId <= 0) return false;
  *outcome = std::to_string(jobId);
  return true;
}

}  // namespace vq::host
