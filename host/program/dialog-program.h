// vqdialog's command line, run by each of its three programs with the parts that program has.
// vqdialog itself has none of the parts below: it runs the dialog on its own (show, options,
// help, version) without libcups or the web server, and hands every other command over to the
// program that has its part (handover.h). vqdialog-cups has the libcups parts; vqdialog-serve
// has those and serve.
#pragma once

#include <string>
#include <vector>

#include "host/core/command-line.h"
#include "host/cups/queue-start.h"
#include "host/cups/saved-defaults.h"
#include "host/dialog/default-paths.h"
#include "host/dialog/job-runner.h"
#include "host/dialog/print-dialog.h"

namespace vq::host {

// What a program can do beyond the dialog itself; null where the program hands the command over.
struct ProgramParts {
  // The parts that talk to CUPS or run the filter's core (host/cups/): a dialog started from a
  // queue, print and submit, save-defaults.
  bool (*fetchQueueStart)(const std::string& server, const std::string& queue,
                          const std::string& folder, QueueStart* start,
                          std::string* error) = nullptr;
  bool (*runJob)(const DialogOptions& options, const JobPaths& paths,
                 const std::vector<KeywordChoice>& jobOptions, std::string* outcome,
                 std::string* error) = nullptr;
  bool (*saveQueueDefaults)(const DefaultsTarget& target, const std::vector<KeywordChoice>& options,
                            const std::string& ppd, const DefaultsDecision& decision,
                            std::string* confirmation, std::string* error) = nullptr;
  // The web dialog (host/vqdialog-serve/serve-command.h).
  int (*serve)(PrintDialog& dialog, const DialogOptions& options, const JobPaths& paths,
               const DefaultPaths& defaults) = nullptr;
};

// Runs the command line args (args[0] the program's path) with parts; the exit status. A command
// whose part is null is handed over to the program that has it, in this program's folder.
int RunDialogProgram(const std::vector<std::string>& args, const ProgramParts& parts);

}  // namespace vq::host
