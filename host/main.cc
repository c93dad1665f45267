// vqdialog: plays the print dialog for the driver's pane plug-ins. It builds the session from
// the PPD and the dialog's settings, loads and initialises the panes, makes the user's choices
// as clicks, synchronises, presses Print, and shows the panes, prints the job options, runs
// the job through VQFilter or submits it to a CUPS queue.
#include <cstdio>
#include <string>
#include <vector>

#include "host/command-line.h"
#include "host/cups-submit.h"
#include "host/default-paths.h"
#include "host/filter-run.h"
#include "host/job-options.h"
#include "host/pane-view.h"
#include "host/print-dialog.h"
#include "host/settings-file.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "vqdialog: %s\n", message.c_str());
  return 1;
}

// The job's name: --title, else the job file's name for print and submit, else "Untitled".
std::string JobTitle(const vq::host::DialogOptions& options) {
  if (options.title) return *options.title;
  if (options.command == vq::host::Command::kPrint ||
      options.command == vq::host::Command::kSubmit) {
    return options.jobFile.substr(options.jobFile.find_last_of('/') + 1);
  }
  return "Untitled";
}

// The job options string; names that cannot be option names are reported and left out.
std::string OptionsText(vq::host::PrintDialog& dialog, const std::string& title) {
  std::vector<std::string> dropped;
  std::string text = vq::host::FormatJobOptions(dialog.JobOptions(title), &dropped);
  for (const std::string& name : dropped) {
    std::fprintf(stderr, "vqdialog: left out the setting \"%s\": not an option name\n",
                 name.c_str());
  }
  return text;
}

int Run(const vq::host::DialogOptions& options) {
  using vq::host::Command;
  const vq::host::DefaultPaths defaults = vq::host::FindDefaultPaths();
  const std::string ppd = options.ppd.empty() ? defaults.ppd : options.ppd;
  const std::string plugins = options.plugins.empty() ? defaults.plugins : options.plugins;
  const std::string filter = options.filter.empty() ? defaults.filter : options.filter;

  vq::host::PrintDialog dialog;
  std::string error;
  if (!dialog.Open(options, ppd, plugins, &error)) return Fail(error);
  bool paneFailed = false;
  for (const auto& pane : dialog.panes()) paneFailed = paneFailed || pane->initStatus != 0;
  for (const std::string& warning : dialog.warnings()) Fail(warning);
  if (paneFailed && options.command != Command::kShow) {
    return Fail("a pane could not be initialised; nothing is printed");
  }

  for (const vq::host::DialogAction& action : options.actions) {
    bool done = false;
    switch (action.kind) {
      case vq::host::ActionKind::kChoose:
        done = dialog.Choose({action.name, action.text}, &error);
        break;
      case vq::host::ActionKind::kUserType:
        done = dialog.ChooseUserType(action.name, &error);
        break;
      default:
        done = dialog.ActOnField(action, &error);
        break;
    }
    if (!done) return Fail("refused " + error);
  }
  // The focus leaves the last field, whose text is then checked as when a user clicks away.
  dialog.LeaveFields();

  // Print comes before the settings are stored, as in the dialog: a pane that finds a required
  // field empty stops the job, and nothing is written.
  if (options.command == Command::kOptions || options.command == Command::kPrint ||
      options.command == Command::kSubmit) {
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
        options.json ? FormatPanesJson(views, alerts) : FormatPanesText(views, alerts);
    std::fputs(text.c_str(), stdout);
  }
  if (!options.saveSettings.empty() &&
      !vq::host::SaveSettings(options.saveSettings, dialog.PrintSettingsDict(), &error)) {
    return Fail(error);
  }
  if (options.command == Command::kOptions) {
    std::printf("%s\n", OptionsText(dialog, JobTitle(options)).c_str());
  } else if (options.command == Command::kPrint) {
    vq::host::FilterJob job;
    job.filter = filter;
    job.ppd = ppd;
    job.user = options.user ? *options.user : vq::host::ProcessUserName();
    job.title = JobTitle(options);
    job.options = OptionsText(dialog, job.title);
    job.jobFile = options.jobFile;
    job.output = options.output;
    const int status = vq::host::RunFilter(job, &error);
    if (status < 0) return Fail(error);
    if (status != 0) return Fail("VQFilter ended with status " + std::to_string(status));
  } else if (options.command == Command::kSubmit) {
    vq::host::QueueJob job;
    job.server = options.server.value_or("");
    job.queue = options.queue;
    job.title = JobTitle(options);
    job.options = OptionsText(dialog, job.title);
    job.jobFile = options.jobFile;
    const int jobId = vq::host::SubmitJob(job, &error);
    if (jobId <= 0) return Fail(error);
    std::printf("%d\n", jobId);
  }
  return paneFailed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  vq::host::DialogOptions options;
  std::string error;
  if (!vq::host::ParseCommandLine(args, &options, &error)) {
    std::fprintf(stderr, "vqdialog: %s\n%s", error.c_str(), vq::host::UsageText());
    return 2;
  }
  if (options.command == vq::host::Command::kHelp) {
    std::fputs(vq::host::UsageText(), stdout);
    return 0;
  }
  return Run(options);
}
