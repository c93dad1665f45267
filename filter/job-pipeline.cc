// The job pipeline: setup code and page range, then the filter's core.
#include "filter/job-pipeline.h"

#include <strings.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "filter/ps-setup.h"

namespace vqfilter {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool CollateChosen(int num_options, const cups_option_t* options) {
  const char* collate = cupsGetOption("Collate", num_options, const_cast<cups_option_t*>(options));
  return collate != nullptr && strcasecmp(collate, "True") == 0;
}

bool PrepareDocument(const PipelineJob& job, std::FILE* prepared) {
  // A document of one page fills one sheet, whatever the job's two-sided setting.
  const auto setup = [&](int header_pages) {
    return job.ppd_path != nullptr ? SetupCode(job.ppd_path, job.num_options, job.options,
                                               job.copies, job.collate, header_pages == 1)
                                   : std::string();
  };
  const int in_copy = dup(job.input_fd);
  UniqueFile in(in_copy >= 0 ? fdopen(in_copy, "r") : nullptr);
  if (in == nullptr && in_copy >= 0) close(in_copy);
  if (!in || !WriteWithSetup(in.get(), prepared, setup, job.first_page, job.last_page)) {
    return false;
  }
  std::rewind(prepared);
  return true;
}

FilterOutcome RunJobPipeline(const PipelineJob& job, std::FILE* out) {
  // The document with its setup in a file of its own that is gone once closed (the core reads
  // its input in large blocks from a descriptor, and the setup goes before the first page).
  UniqueFile prepared(std::tmpfile());
  if (!prepared || !PrepareDocument(job, prepared.get())) {
    FilterOutcome outcome;
    outcome.status = FilterStatus::kUnprepared;
    outcome.message = "Unable to prepare the document.";
    return outcome;
  }
  FilterJob filter_job;
  filter_job.user = job.user;
  filter_job.title = job.title;
  filter_job.num_options = job.num_options;
  filter_job.options = const_cast<cups_option_t*>(job.options);
  filter_job.ppd_path = job.ppd_path;
  filter_job.input_fd = fileno(prepared.get());
  filter_job.input_name = job.input_name;
  return RunFilterJob(filter_job, out);
}

}  // namespace vqfilter
