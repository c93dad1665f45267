// vqdialog-serve: the web dialog (serve), handed over by vqdialog; it has every other part too,
// so a page on a queue fetches the queue's start and the page's Print runs the job.
#include "host/cups/queue-start.h"
#include "host/cups/run-job.h"
#include "host/cups/saved-defaults.h"
#include "host/program/dialog-program.h"
#include "host/vqdialog-serve/serve-command.h"

int main(int argc, char** argv) {
  vq::host::ProgramParts parts;
  parts.fetchQueueStart = vq::host::FetchQueueStart;
  parts.runJob = vq::host::RunJob;
  parts.saveQueueDefaults = vq::host::SaveQueueDefaults;
  parts.serve = vq::host::Serve;
  return vq::host::RunDialogProgram({argv, argv + argc}, parts);
}
