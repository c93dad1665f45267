// vqdialog-serve's side of the serve command: the dialog as a web page until the page prints or
// cancels, then the job printed or submitted as the page's Print asks.
#include <cstdio>

#include "host/core/job-document.h"
#include "host/core/settings-file.h"
#include "host/cups/run-job.h"
#include "host/dialog/reported-options.h"
#include "host/vqdialog-serve/open-page.h"
#include "host/vqdialog-serve/serve-command.h"
#include "host/web/web-server.h"

namespace vq::host {

int Serve(PrintDialog& dialog, const DialogOptions& options, const JobPaths& paths,
          const DefaultPaths& defaults) {
  // A job printed into a file must be one the printer takes: refused now, as print refuses it,
  // rather than after the user made every choice on the page.
  std::string refused;
  if (!options.output.empty() && !CheckJobDocument(options.jobFile, &refused)) {
    std::fprintf(stderr, "vqdialog: %s\n", refused.c_str());
    return 1;
  }
  web::ServeOptions serve;
  serve.port = options.port;
  serve.pageDir = defaults.web;
  serve.offerCopies = options.output.empty();
  serve.document = JobTitle(options);
  serve.destination = options.output.empty()
                          ? "the queue " + options.queue +
                                (options.server ? " on " + *options.server : std::string())
                          : "the file " + options.output;
  std::string opened;
  serve.listening = [&](const std::string& address) {
    std::printf("%s\n", address.c_str());
    std::fflush(stdout);
    std::string error;
    if (options.open && !web::OpenPageInBrowser(address, &opened, &error)) {
      std::fprintf(stderr, "vqdialog: %s\n", error.c_str());
    }
  };
  serve.finish = [&](int copies, std::string* outcome) {
    std::string error;
    if (!options.saveSettings.empty() &&
        !SaveSettings(options.saveSettings, dialog.PrintSettingsDict(), &error)) {
      *outcome = error;
      return false;
    }
    const std::vector<KeywordChoice> jobOptions = ReportedJobOptions(dialog, JobTitle(options));
    std::string done;
    DialogOptions job = options;
    job.copies = copies;
    if (!RunJob(job, paths, jobOptions, &done, &error)) {
      *outcome = error;
      return false;
    }
    *outcome = options.output.empty() ? "submitted to " + options.queue + " as job " + done
                                      : "printed into " + done;
    return true;
  };
  bool printed = false;
  std::string error;
  const bool served = web::Serve(&dialog, serve, &printed, &error);
  web::RemoveOpenedPage(opened);
  if (!served) {
    std::fprintf(stderr, "vqdialog: %s\n", error.c_str());
    return 1;
  }
  return printed ? 0 : 1;
}

}  // namespace vq::host
