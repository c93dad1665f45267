// PDF jobs: converted to PostScript by pdftops (poppler-utils), then printed as PostScript.
#include "printer-app/pdf-filter.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "owners/unique-fd.h"
#include "printer-app/app-context.h"
#include "printer-app/job-queue.h"
#include "printer-app/limited-run.h"
#include "printer-app/ps-job.h"

namespace vqapp {

namespace {

// The pdftops options that print the document on the job's paper with its print-scaling: pdftops
// centres each page on the paper; "auto" and "auto-fit" shrink a page larger than the paper to
// fit and leave a smaller one as it is, "fit" also enlarges a smaller one, "none" keeps every
// page's size. pdftops cannot crop, so "fill" is printed as "fit".
std::vector<std::string> PaperOptions(const pappl_pr_options_t& options) {
  std::vector<std::string> out;
  const auto points = [](int hundredths_mm) {
    return std::to_string((hundredths_mm * 72 + 1270) / 2540);
  };
  if (options.media.size_width <= 0 || options.media.size_length <= 0) return out;
  out = {"-paperw", points(options.media.size_width), "-paperh", points(options.media.size_length)};
  if (options.print_scaling == PAPPL_SCALING_FIT || options.print_scaling == PAPPL_SCALING_FILL) {
    out.emplace_back("-expand");
  } else if (options.print_scaling == PAPPL_SCALING_NONE) {
    out.emplace_back("-noshrink");
  }
  return out;
}

// Runs pdftops on the job's file into a file of its own, within the app's conversion limits; the
// open file, or -1 with the reason in error.
int ConvertPdf(pappl_job_t* job, const pappl_pr_options_t& options, const ConversionLimits& limits,
               std::string& error) {
  std::FILE* out = std::tmpfile();
  if (out == nullptr) return -1;
  const int out_fd = dup(fileno(out));
  std::fclose(out);
  if (out_fd < 0) return -1;
  const char* input = papplJobGetFilename(job);
  std::vector<std::string> argv = {"pdftops", "-level3"};
  for (std::string& option : PaperOptions(options)) argv.push_back(std::move(option));
  argv.emplace_back(input ? input : "");
  argv.emplace_back("-");
  if (input == nullptr || !RunLimited(argv, out_fd, limits, error)) {
    close(out_fd);
    if (error.empty()) error = "the document is gone";
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "pdftops could not convert the document: %s",
                error.c_str());
    return -1;
  }
  lseek(out_fd, 0, SEEK_SET);
  return out_fd;
}

bool PrintPdf(pappl_job_t* job, pappl_device_t* device, void* data) {
  if (!JobGoesOn(job)) return false;
  const auto* context = static_cast<const AppContext*>(data);
  pappl_pr_options_t* options = papplJobCreatePrintOptions(job, 0, true);
  std::string error;
  const vq::UniqueFd ps(ConvertPdf(job, *options, context->limits, error));
  if (!ps) {
    papplJobSetMessage(job, "Unable to convert the PDF document: %s.", error.c_str());
    papplJobDeletePrintOptions(options);
    return false;
  }
  const bool printed = PrintPostScript(job, options, device, ps.get());
  papplJobDeletePrintOptions(options);
  return printed;
}

}  // namespace

void AddDocumentFilters(pappl_system_t* system, AppContext* context) {
  papplSystemAddMIMEFilter(system, "application/pdf", "application/postscript", PrintPdf, context);
}

}  // namespace vqapp
