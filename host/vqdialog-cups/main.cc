// vqdialog-cups: vqdialog's commands that talk to CUPS or run the filter's core (a dialog on a
// queue, print, submit, save-defaults), handed over by vqdialog; serve goes on to vqdialog-serve.
#include "host/cups/queue-start.h"
#include "host/cups/run-job.h"
#include "host/cups/saved-defaults.h"
#include "host/program/dialog-program.h"

int main(int argc, char** argv) {
  vq::host::ProgramParts parts;
  parts.fetchQueueStart = vq::host::FetchQueueStart;
  parts.runJob = vq::host::RunJob;
  parts.saveQueueDefaults = vq::host::SaveQueueDefaults;
  return vq::host::RunDialogProgram({argv, argv + argc}, parts);
}
