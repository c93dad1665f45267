// The serve command. Its web server and the libraries under it are loaded only by the program
// that serves (vqdialog-serve, in vqdialog's own folder): vqdialog hands the command over to
// it (host/program/handover.h), so that every other command starts without them.
#pragma once

#include "host/core/command-line.h"
#include "host/dialog/default-paths.h"
#include "host/dialog/job-runner.h"
#include "host/dialog/print-dialog.h"

namespace vq::host {

// Serves the dialog as a web page until the page prints or cancels; the exit status (0 when the
// job went out). Only in the serving program.
int Serve(PrintDialog& dialog, const DialogOptions& options, const JobPaths& paths,
          const DefaultPaths& defaults);

}  // namespace vq::host
