// The job pipeline: setup code and page range, then the filter's core.
#include "filter/job-pipeline.h"

#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "filter/ps-setup.h"

namespace vqfilter {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// A stream reading the job's document through a descriptor of its own that shares fd's offset;
// null when none can be made.
UniqueFile ReadStream(int fd) {
  const int copy = dup(fd);
  UniqueFile in(copy >= 0 ? fdopen(copy, "r") : nullptr);
  if (in == nullptr && copy >= 0) close(copy);
  return in;
}

}  // namespace

bool CollateChosen(int num_options, const cups_option_t* options) {
  const char* collate = cupsGetOption("Collate", num_options, const_cast<cups_option_t*>(options));
  return collate != nullptr && strcasecmp(collate, "True") == 0;
}

namespace {

// The setup code of the job for a document whose header comments state header_pages pages.
std::string SetupOf(const PipelineJob& job, int header_pages) {
  // A document of one page fills one sheet, whatever the job's two-sided setting.
  return job.ppd_path != nullptr ? SetupCode(job.ppd_path, job.num_options, job.options, job.copies,
                                             job.collate, header_pages == 1)
                                 : std::string();
}

// The job's document up to where its setup goes, with the setup, read from a file's descriptor:
// the filter's core then reads it from memory and the rest straight from the file, which this
// leaves positioned after the part read. False (the file where it was) when the input cannot
// be positioned (a pipe) or reading fails.
bool ReadHead(const PipelineJob& job, std::string* head) {
  const off_t start = lseek(job.input_fd, 0, SEEK_CUR);
  if (start < 0) return false;
  UniqueFile in = ReadStream(job.input_fd);
  if (in == nullptr) return false;
  char* bytes = nullptr;
  std::size_t size = 0;
  std::string pending;
  bool read = false;
  {
    UniqueFile out(open_memstream(&bytes, &size));
    read =
        out && CopyHeadWithSetup(
                   in.get(), out.get(), [&](int pages) { return SetupOf(job, pages); }, &pending);
  }  // closing the stream makes bytes and size final
  const off_t after = read ? ftello(in.get()) : -1;
  // Closed before the descriptor is positioned: closing an input stream may move the offset,
  // which the descriptor shares.
  in.reset();
  const bool positioned = after >= 0 && lseek(job.input_fd, after, SEEK_SET) == after;
  if (positioned) head->assign(bytes, size).append(pending);
  std::free(bytes);
  if (!positioned) lseek(job.input_fd, start, SEEK_SET);
  return positioned;
}

}  // namespace

bool PrepareDocument(const PipelineJob& job, std::FILE* prepared) {
  const auto setup = [&](int header_pages) { return SetupOf(job, header_pages); };
  UniqueFile in = ReadStream(job.input_fd);
  if (!in || !WriteWithSetup(in.get(), prepared, setup, job.first_page, job.last_page)) {
    return false;
  }
  std::rewind(prepared);
  return true;
}

FilterOutcome RunJobPipeline(const PipelineJob& job, std::FILE* out) {
  FilterJob filter_job;
  filter_job.user = job.user;
  filter_job.title = job.title;
  filter_job.num_options = job.num_options;
  filter_job.options = const_cast<cups_option_t*>(job.options);
  filter_job.ppd_path = job.ppd_path;
  filter_job.input_name = job.input_name;
  // A whole document in a file: its beginning with the setup from memory, the rest (nearly all
  // of it) read by the core from the file itself.
  std::string head;
  if (job.first_page <= 0 && ReadHead(job, &head)) {
    filter_job.input_fd = job.input_fd;
    filter_job.input_head = head;
    return RunFilterJob(filter_job, out);
  }
  // Else the document with its setup (and only the pages asked for) in a file of its own that
  // is gone once closed (the core reads its input in large blocks from a descriptor).
  UniqueFile prepared(std::tmpfile());
  if (!prepared || !PrepareDocument(job, prepared.get())) {
    FilterOutcome outcome;
    outcome.status = FilterStatus::kUnprepared;
    outcome.message = "Unable to prepare the document.";
    return outcome;
  }
  filter_job.input_fd = fileno(prepared.get());
  return RunFilterJob(filter_job, out);
}

}  // namespace vqfilter
