// Which program runs a command. vqdialog itself runs the dialog on its own (show, options,
// help, version) without libcups; it hands serve over to vqdialog-serve (the web server's
// libraries) and every command that needs libcups (print, submit, save-defaults, a dialog
// started from a queue) over to vqdialog-cups, both in its own folder.
#pragma once

#include <string>
#include <vector>

#include "host/command-line.h"

namespace vq::host {

// Called once the command line is read. In vqdialog, for a command another program runs: runs
// that program with the same arguments in place of this one, and returns only when that fails
// (true, with the failure reported and *status set). False otherwise: the command is this
// program's.
bool HandOver(const std::vector<std::string>& args, const DialogOptions& options, int* status);

}  // namespace vq::host
