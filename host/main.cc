// vqdialog: plays the print dialog for the driver's pane plug-ins. It builds the session from
// the PPD and the dialog's settings, loads and initialises the panes, makes the user's choices
// as clicks, synchronises, presses Print, and shows the panes, prints the job options, runs
// the job through VQFilter or submits it to a CUPS queue.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "host/command-line.h"
#include "host/cups-submit.h"
#include "host/default-paths.h"
#include "host/filter-run.h"
#include "host/job-options.h"
#include "host/job-runner.h"
#include "host/pane-view.h"
#include "host/print-dialog.h"
#include "host/queue-start.h"
#include "host/saved-defaults.h"
#include "host/settings-file.h"
#include "host/web/open-page.h"
#include "host/web/web-server.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "vqdialog: %s\n", message.c_str());
  return 1;
}

// The job options string; names that cannot be option names are reported and left out.
std::string OptionsText(vq::host::PrintDialog& dialog, const std::string& title) {
  std::vector<std::string> dropped;
  std::string text = vq::host::JobOptionsText(dialog, title, &dropped);
  for (const std::string& name : dropped) {
    std::fprintf(stderr, "vqdialog: left out the setting \"%s\": not an option name\n",
                 name.c_str());
  }
  return text;
}

// vqdialog serve: the dialog as a web page until the page prints or cancels.
int Serve(vq::host::PrintDialog& dialog, const vq::host::DialogOptions& options,
          const vq::host::JobPaths& paths, const vq::host::DefaultPaths& defaults) {
  namespace web = vq::host::web;
  web::ServeOptions serve;
  serve.port = options.port;
  serve.pageDir = defaults.web;
  serve.offerCopies = options.output.empty();
  std::string opened;
  serve.listening = [&](const std::string& address) {
    std::printf("%s\n", address.c_str());
    std::fflush(stdout);
    std::string error;
    if (options.open && !web::OpenPageInBrowser(address, &opened, &error)) Fail(error);
  };
  serve.finish = [&](int copies, std::string* outcome) {
    std::string error;
    if (!options.saveSettings.empty() &&
        !vq::host::SaveSettings(options.saveSettings, dialog.PrintSettingsDict(), &error)) {
      *outcome = error;
      return false;
    }
    const std::string jobOptions = OptionsText(dialog, vq::host::JobTitle(options));
    std::string done;
    vq::host::DialogOptions job = options;
    job.copies = copies;
    if (!vq::host::RunJob(job, paths, jobOptions, &done, &error)) {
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
  if (!served) return Fail(error);
  return printed ? 0 : 1;
}

int Run(const vq::host::DialogOptions& options) {
  using vq::host::Command;
  const vq::host::DefaultPaths defaults = vq::host::FindDefaultPaths();
  std::string ppd = options.ppd.empty() ? defaults.ppd : options.ppd;
  const std::string plugins = options.plugins.empty() ? defaults.plugins : options.plugins;
  const std::string filter = options.filter.empty() ? defaults.filter : options.filter;

  vq::host::PrintDialog dialog;
  std::string error;
  // A dialog on a queue starts from the queue's PPD (unless --ppd names another) and the user's
  // defaults for it; the PPD stays in a private folder until the run ends.
  vq::host::PrivateFolder queueFolder;
  if (!options.dialogQueue.empty()) {
    vq::host::QueueStart start;
    if (!queueFolder.Make(&error) ||
        !vq::host::FetchQueueStart(options.server.value_or(""), options.dialogQueue,
                                   queueFolder.path(), &start, &error)) {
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

  if (options.command == Command::kServe) return Serve(dialog, options, {ppd, filter}, defaults);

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
        options.json ? FormatPanesJson(views, alerts) : FormatPanesText(views, alerts);
    std::fputs(text.c_str(), stdout);
  }
  if (!options.saveSettings.empty() &&
      !vq::host::SaveSettings(options.saveSettings, dialog.PrintSettingsDict(), &error)) {
    return Fail(error);
  }
  if (options.command == Command::kOptions) {
    std::printf("%s\n", OptionsText(dialog, vq::host::JobTitle(options)).c_str());
  } else if (options.command == Command::kPrint || options.command == Command::kSubmit) {
    const std::string jobOptions = OptionsText(dialog, vq::host::JobTitle(options));
    std::string outcome;
    if (!vq::host::RunJob(options, {ppd, filter}, jobOptions, &outcome, &error)) {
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
    std::vector<vq::host::KeywordChoice> saved;
    for (const vq::host::KeywordChoice& option : dialog.JobOptions(vq::host::JobTitle(options))) {
      if (vq::host::IsOptionName(option.first)) {
        saved.push_back(option);
      } else {
        std::fprintf(stderr, "vqdialog: left out the setting \"%s\": not an option name\n",
                     option.first.c_str());
      }
    }
    if (!vq::host::SaveQueueDefaults(target, saved, ppd, &error)) return Fail(error);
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
