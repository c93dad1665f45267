// PDF jobs: converted to PostScript by pdftops (poppler-utils), then printed as PostScript.
#include "printer-app/pdf-filter.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "owners/unique-fd.h"
#include "printer-app/job-queue.h"
#include "printer-app/ps-job.h"

extern char** environ;

namespace vqapp {

namespace {

// Runs pdftops on the job's file into a file of its own; the open file, or -1.
int ConvertPdf(pappl_job_t* job) {
  std::FILE* out = std::tmpfile();
  if (out == nullptr) return -1;
  const int out_fd = dup(fileno(out));
  std::fclose(out);
  if (out_fd < 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
  const char* filename = papplJobGetFilename(job);
  if (filename == nullptr) return -1;
  const std::string input = filename;
  char* argv[] = {const_cast<char*>("pdftops"), const_cast<char*>("-level3"),
                  const_cast<char*>(input.c_str()), const_cast<char*>("-"), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "pdftops", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    close(out_fd);
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "pdftops could not convert the document.");
    return -1;
  }
  lseek(out_fd, 0, SEEK_SET);
  return out_fd;
}

bool PrintPdf(pappl_job_t* job, pappl_device_t* device, void*) {
  if (!JobGoesOn(job)) return false;
  const vq::UniqueFd ps(ConvertPdf(job));
  if (!ps) {
    papplJobSetMessage(job, "Unable to convert the PDF document.");
    return false;
  }
  pappl_pr_options_t* options = papplJobCreatePrintOptions(job, 0, true);
  const bool printed = PrintPostScript(job, options, device, ps.get());
  papplJobDeletePrintOptions(options);
  return printed;
}

}  // namespace

void AddDocumentFilters(pappl_system_t* system, AppContext* context) {
  papplSystemAddMIMEFilter(system, "application/pdf", "application/postscript", PrintPdf, context);
}

}  // namespace vqapp
