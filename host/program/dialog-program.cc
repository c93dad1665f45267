// vqdialog's command line: plays the print dialog for the driver's pane plug-ins. It builds the
// session from the PPD and the dialog's settings, loads and initialises the panes, makes the
// user's choices as clicks, synchronises, presses Print, and shows the panes, prints the job
// options, prints the job through the filter's core or submits it to a CUPS queue.
#include "host/program/dialog-program.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "host/core/command-line.h"
#include "host/core/help-table.h"
#include "host/core/job-options.h"
#include "host/core/settings-file.h"
#include "host/dialog/command-actions.h"
#include "host/dialog/default-paths.h"
#include "host/dialog/job-runner.h"
#include "host/dialog/pane-view.h"
#include "host/dialog/print-dialog.h"
#include "host/dialog/reported-options.h"
#include "host/program/handover.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "vqdialog: %s\n", message.c_str());
  return 1;
}

int Run(const vq::host::DialogOptions& options, const vq::host::ProgramParts& parts) {
  using vq::host::Command;
  const vq::host::DefaultPaths defaults = vq::host::FindDefaultPaths();
  std::string ppd = options.ppd.empty() ? defaults.ppd : options.ppd;
  const std::string plugins = options.plugins.empty() ? defaults.plugins : options.plugins;
  // Without --filter a job printed into a file runs through the filter's core in this process.
  const std::string& filter = options.filter;

  vq::host::PrintDialog dialog;
  std::string error;
  // A dialog on a queue starts from the queue's PPD (unless --ppd names another) and the user's
  // defaults for it; the PPD stays in a private folder until the run ends.
  vq::host::PrivateFolder queueFolder;
  if (!options.dialogQueue.empty()) {
    vq::host::QueueStart start;
    if (!queueFolder.Make(&error) ||
        !parts.fetchQueueStart(options.server.value_or(""), options.dialogQueue, queueFolder.path(),
                               &start, &error)) {
      return Fail(error);
    }
    if (options.ppd.empty()) ppd = start.ppd;
    dialog.StartFrom(std::move(start.defaults));
  }
  if (!dialog.Open(options, ppd, plugins, &error)) return Fail(error);
  bool paneFailed = false;
  for (const auto& pane : dialog.panes()) paneFailed = paneFailed || pane->initStatus != 0;
  for (const std::string& warning : dialog.warnings()) Fail(warning);
  if (paneFailed && options.command != Command::kShow) {
    return Fail("a pane could not be initialised; nothing is printed");
  }

  // The command line is one request: what it did not do as given (a text a field cut, an
  // alert a pane raised) is said, and the commands that write or send something then stop.
  std::vector<std::string> notes;
  std::vector<vq::host::ChoiceChange> changes;
  if (!vq::host::ApplyActions(dialog, options.actions, &notes, &error, &changes)) {
    return Fail(error);
  }
  // A choice the dialog changed by itself is told with why; when a later choice of the user's
  // changed it, that choice stands and the commands go on.
  for (const vq::host::ChoiceChange& change : changes) Fail(change.sentence);
  for (const std::string& note : notes) Fail(note);
  if (!notes.empty() &&
      (options.command == Command::kOptions || options.command == Command::kPrint ||
       options.command == Command::kSubmit || options.command == Command::kSaveDefaults)) {
    return Fail("the choices were not made as given; nothing is written");
  }

  if (options.command == Command::kServe) {
    return parts.serve(dialog, options, {ppd, filter}, defaults);
  }

  // Print comes before the settings are stored, as in the dialog: a pane that finds a required
  // field empty stops the job, and nothing is written.
  if (options.command == Command::kOptions || options.command == Command::kPrint ||
      options.command == Command::kSubmit || options.command == Command::kSaveDefaults) {
    const std::size_t alertsBefore = dialog.Alerts().size();
    if (!dialog.PressPrint()) {
      const std::vector<std::string> alerts = dialog.Alerts();
      for (std::size_t i = alertsBefore; i < alerts.size(); ++i) Fail(alerts[i]);
      return Fail("a pane stopped printing");
    }
  }
  dialog.SyncAll();

  if (options.command == Command::kShow) {
    std::vector<vq::host::PaneView> views;
    for (const auto& pane : dialog.panes()) views.push_back(ViewPane(&dialog, pane.get()));
    dialog.SyncAll();
    const std::vector<std::string> alerts = dialog.Alerts();
    const std::string text =
        options.json ? FormatPanesJson(views, alerts, changes) : FormatPanesText(views, alerts);
    std::fputs(text.c_str(), stdout);
  }
  if (!options.saveSettings.empty() &&
      !vq::host::SaveSettings(options.saveSettings, dialog.PrintSettingsDict(), &error)) {
    return Fail(error);
  }
  if (options.command == Command::kOptions) {
    const std::vector<vq::host::KeywordChoice> jobOptions =
        vq::host::ReportedJobOptions(dialog, vq::host::JobTitle(options));
    if (options.json) {
      std::fputs(vq::host::JobOptionsJson(jobOptions).c_str(), stdout);
    } else {
      std::printf("%s\n", vq::host::FormatJobOptions(jobOptions, nullptr).c_str());
    }
  } else if (options.command == Command::kPrint || options.command == Command::kSubmit) {
    const std::vector<vq::host::KeywordChoice> jobOptions =
        vq::host::ReportedJobOptions(dialog, vq::host::JobTitle(options));
    std::string outcome;
    if (!parts.runJob(options, {ppd, filter}, jobOptions, &outcome, &error)) {
      return Fail(error);
    }
    if (options.command == Command::kSubmit) std::printf("%s\n", outcome.c_str());
  } else if (options.command == Command::kSaveDefaults) {
    vq::host::DefaultsTarget target;
    target.server = options.server.value_or("");
    const std::size_t slash = options.queue.find('/');
    target.queue = options.queue.substr(0, slash);
    if (slash != std::string::npos) target.instance = options.queue.substr(slash + 1);
    target.system = options.system;
    const std::vector<vq::host::KeywordChoice> saved =
        vq::host::ReportedJobOptions(dialog, vq::host::JobTitle(options));
    vq::host::DefaultsDecision decision;
    decision.fromSavedDefaults = options.dialogQueue == options.queue;
    for (const vq::host::DialogAction& action : options.actions) {
      if (action.kind == vq::host::ActionKind::kChoose) decision.chosen.insert(action.name);
    }
    std::string confirmation;
    if (!parts.saveQueueDefaults(target, saved, ppd, decision, &confirmation, &error)) {
      return Fail(error);
    }
    std::printf("%s\n", confirmation.c_str());
  }
  return paneFailed ? 1 : 0;
}

}  // namespace

namespace vq::host {

int RunDialogProgram(const std::vector<std::string>& args, const ProgramParts& parts) {
  DialogOptions options;
  std::string error;
  if (!ParseCommandLine(args, &options, &error)) {
    // One line: what is wrong and where the usage is, not the whole usage under it.
    std::fprintf(stderr, "vqdialog: %s (vqdialog --help lists the options and commands)\n",
                 error.c_str());
    return 2;
  }
  if (options.command == Command::kHelp) {
    std::fputs((options.json ? HelpJson() : HelpText()).c_str(), stdout);
    return 0;
  }
  if (options.command == Command::kVersion) {
    std::fputs(VersionText(options.json).c_str(), stdout);
    return 0;
  }
  // A command whose part this program lacks goes to the program that has it.
  if (options.command == Command::kServe && !parts.serve) {
    return HandOver("vqdialog-serve", args, "serve");
  }
  const bool needsCups = options.command == Command::kPrint ||
                         options.command == Command::kSubmit ||
                         options.command == Command::kSaveDefaults || !options.dialogQueue.empty();
  if (needsCups && !(parts.fetchQueueStart && parts.runJob && parts.saveQueueDefaults)) {
    const std::string what = options.command == Command::kPrint          ? "print"
                             : options.command == Command::kSubmit       ? "submit"
                             : options.command == Command::kSaveDefaults ? "save-defaults"
                                                                         : "a dialog on a queue";
    return HandOver("vqdialog-cups", args, what);
  }
  return Run(options, parts);
}

}  // namespace vq::host
