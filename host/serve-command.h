// The serve command. Its web server and the libraries under it are loaded only by the program
// that serves (vqdialog-serve, in vqdialog's own folder): vqdialog hands the command over to
// it, so that every other command starts without them.
#pragma once

#include <string>
#include <vector>

#include "host/command-line.h"
#include "host/default-paths.h"
#include "host/job-runner.h"
#include "host/print-dialog.h"

namespace vq::host {

// Called once the command line is read. For serve, in the program without the web dialog:
// runs the serving program with the same arguments in place of this one, and returns only when
// that fails (true, with the failure reported and *status set). False otherwise: the command
// is this program's.
bool HandOverServe(const std::vector<std::string>& args, const DialogOptions& options, int* status);

// Serves the dialog as a web page until the page prints or cancels; the exit status (0 when the
// job went out). Only in the serving program.
int Serve(PrintDialog& dialog, const DialogOptions& options, const JobPaths& paths,
          const DefaultPaths& defaults);

}  // namespace vq::host
