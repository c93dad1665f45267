// One job of the dialog printed into a file through the job pipeline (or, in the core's place, an
// explicit filter program), from the document to the committed output.
#include "host/cups/print-job.h"

#include <cstdio>
#include <memory>

#include "files/private-file.h"
#include "filter/job-pipeline.h"
#include "host/core/job-document.h"
#include "host/core/job-options.h"
#include "host/cups/filter-run.h"
#include "owners/cups-options.h"

namespace vq::host {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// What the pipeline is given for the job: its options as they are, parsed by nothing.
vqfilter::PipelineJob PipelineJobOf(const PrintJob& job, const vq::cups::UniqueOptions& options,
                                    int input) {
  vqfilter::PipelineJob run;
  run.user = job.user.c_str();
  run.title = job.title.c_str();
  run.num_options = options.count();
  run.options = options.options();
  run.ppd_path = job.ppd.c_str();
  run.input_fd = input;
  run.input_name = job.jobFile.c_str();
  run.copies = job.copies;
  run.collate = vqfilter::CollateChosen(options.count(), options.options());
  return run;
}

// The pipeline on the document into out; false with the core's own words for a failure.
bool RunCore(const PrintJob& job, int input, std::FILE* out, std::string* error) {
  const vq::cups::UniqueOptions options = vq::cups::UniqueOptions::Of(job.options);
  const vqfilter::FilterOutcome outcome =
      vqfilter::RunJobPipeline(PipelineJobOf(job, options, input), out);
  switch (outcome.status) {
    case vqfilter::FilterStatus::kPrinted:
      return true;
    case vqfilter::FilterStatus::kNoPpd:
      *error = "cannot open the PPD " + job.ppd;
      return false;
    case vqfilter::FilterStatus::kEmpty:
      *error = "cannot print " + job.jobFile + ": it holds nothing to print";
      return false;
    default:
      *error = "the job " + job.jobFile + " was not printed: " +
               (outcome.message.empty() ? std::string("the filter refused it") : outcome.message);
      return false;
  }
}

// The explicit filter program on the document into out.
bool RunProgram(const PrintJob& job, int input, std::FILE* out, std::string* error) {
  // Its options stand in its arguments, as CUPS gives them to a filter, where every local user
  // can read them: a job carrying a key, password, name or account is printed only through the
  // core.
  if (OptionsHoldCredentials(job.options)) {
    *error = "--filter " + job.filter +
             " would show the job's names, keys and passwords to every local user in its "
             "arguments; leave out --filter to print a job with Security settings";
    return false;
  }
  if (std::fflush(out) != 0) {
    *error = "cannot write " + job.output;
    return false;
  }
  // The program stands where the core would: it reads the document with its setup code.
  const vq::cups::UniqueOptions options = vq::cups::UniqueOptions::Of(job.options);
  const std::unique_ptr<std::FILE, FileCloser> prepared(std::tmpfile());
  if (!prepared || !vqfilter::PrepareDocument(PipelineJobOf(job, options, input), prepared.get())) {
    *error = "the job " + job.jobFile + " was not printed: Unable to prepare the document.";
    return false;
  }
  FilterProgramRun run;
  run.filter = job.filter;
  run.ppd = job.ppd;
  run.user = job.user;
  run.title = job.title;
  run.options = FormatJobOptions(job.options, nullptr);
  run.input = fileno(prepared.get());
  run.output = fileno(out);
  const int status = RunFilter(run, error);
  if (status < 0) return false;
  if (status != 0) {
    *error = job.filter + " ended with status " + std::to_string(status);
    return false;
  }
  return true;
}

}  // namespace

bool PrintJobToFile(const PrintJob& job, std::string* error) {
  JobDocument document;
  if (!document.Open(job.jobFile, error)) return false;
  vq::files::PrivateFile output;
  if (!output.Open(job.output, error)) return false;
  const bool printed = job.filter.empty() ? RunCore(job, document.fd(), output.stream(), error)
                                          : RunProgram(job, document.fd(), output.stream(), error);
  std::string conversion;
  const bool converted = document.Finish(&conversion);
  if (!printed) return false;
  if (!converted) {
    *error = conversion;
    return false;
  }
  return output.Commit(error);
}

}  // namespace vq::host
