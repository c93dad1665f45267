// Making the app's PAPPL system.
#include "printer-app/app-system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "printer-app/admin-pages.h"
#include "printer-app/app-context.h"
#include "printer-app/driver-data.h"
#include "printer-app/file-device.h"
#include "printer-app/held-jobs-page.h"
#include "printer-app/job-queue.h"
#include "printer-app/pdf-filter.h"
#include "printer-app/pin-wait.h"
#include "printer-app/ps-job.h"
#include "printer-app/raster-job.h"
#include "printer-app/release-socket.h"
#include "printer-app/request-intake.h"
#include "printer-app/secret-submit.h"
#include "printer-app/server-socket.h"
#include "printer-app/units-page.h"

namespace vqapp {

namespace {

pappl_pr_driver_t drivers[] = {{kDriverName, "ORVANE corvel PRESS T4410", nullptr, nullptr}};

// The web interface's footer; PAPPL 1.3.1's pages fail without one.
constexpr char kFooter[] = "ORVANE corvel PRESS T4410 Printer Application";

void IdentifyPrinter(pappl_printer_t* printer, pappl_identify_actions_t, const char*) {
  papplLogPrinter(printer, PAPPL_LOGLEVEL_INFO,
                  "Identify-Printer: the printer has no way to show it.");
}

bool FillDriver(pappl_system_t*, const char* driver_name, const char*, const char*,
                pappl_pr_driver_data_t* data, ipp_t** attrs, void* cb_data) {
  auto* context = static_cast<AppContext*>(cb_data);
  if (std::strcmp(driver_name, kDriverName) != 0) return false;
  // The printer is not known yet: the PPD's default units; MakePrinter applies the printer's own.
  const std::shared_ptr<const PpdMapping> mapping = context->MappingOf(nullptr);
  if (!mapping) return false;
  FillDriverData(*mapping, data, attrs);
  data->extension = context;
  data->printfile_cb = PrintPostScriptJob;
  data->rstartjob_cb = StartRasterJob;
  data->rstartpage_cb = StartRasterPage;
  data->rwriteline_cb = WriteRasterLine;
  data->rendpage_cb = EndRasterPage;
  data->rendjob_cb = EndRasterJob;
  data->identify_cb = IdentifyPrinter;
  data->identify_supported = PAPPL_IDENTIFY_ACTIONS_DISPLAY;
  data->identify_default = PAPPL_IDENTIFY_ACTIONS_DISPLAY;
  return true;
}

// Gives printer the capabilities of its installed units.
void ApplyUnits(AppContext& context, pappl_printer_t* printer) {
  const std::shared_ptr<const PpdMapping> mapping = context.RemakeMapping(printer);
  if (!mapping) return;
  pappl_pr_driver_data_t data;
  papplPrinterGetDriverData(printer, &data);
  ipp_t* attrs = nullptr;
  FillDriverData(*mapping, &data, &attrs);
  papplPrinterSetDriverData(printer, &data, attrs);
  ippDelete(attrs);
}

// A bounded job history. PAPPL 1.3.1 trims the history (ended jobs older than a minute, beyond
// the printer's maximum) only when a printer keeps preserved jobs, at every job's end; otherwise
// only once a minute and never while jobs keep arriving, so that every job ever printed stays
// in memory and in every save of the state. Printers keep one preserved job, whose document
// job-queue.cc removes at once.
void BoundHistory(AppContext& context, pappl_printer_t* printer) {
  if (papplPrinterGetMaxCompletedJobs(printer) != context.max_completed_jobs) {
    papplPrinterSetMaxCompletedJobs(printer, context.max_completed_jobs);
  }
  if (papplPrinterGetMaxPreservedJobs(printer) != 1) papplPrinterSetMaxPreservedJobs(printer, 1);
}

// A new or restored printer gets the capabilities of its own installed units.
void MakePrinter(pappl_printer_t* printer, void* cb_data) {
  auto* context = static_cast<AppContext*>(cb_data);
  // A file: device outside a private folder of the server's user (made through the local socket,
  // where PAPPL asks the app nothing, or kept from an older state file) never prints: PAPPL gives
  // this callback no way to refuse the printer, so it is stopped.
  if (const std::string refusal = FileDeviceRefusal(papplPrinterGetDeviceURI(printer));
      !refusal.empty()) {
    papplLogPrinter(printer, PAPPL_LOGLEVEL_ERROR, "Stopped: %s.", refusal.c_str());
    papplPrinterPause(printer);
  }
  BoundHistory(*context, printer);
  // Its mapping is made anew: a printer of the same name may have been deleted before.
  if (context->UnitsOf(printer) != DefaultUnits(context->model)) {
    ApplyUnits(*context, printer);
  } else {
    context->RemakeMapping(printer);
  }
}

// Applies the units of a printer whose units file changed (the units sub-command writes it).
void RefreshUnits(pappl_printer_t* printer, void* cb_data) {
  auto& context = *static_cast<AppContext*>(cb_data);
  struct stat info {};
  const std::string path = context.UnitsPath(papplPrinterGetName(printer));
  // To the nanosecond: two changes within one second are both applied.
  const long long changed = stat(path.c_str(), &info) == 0
                                ? info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec
                                : 0;
  long long& applied = context.units_applied[papplPrinterGetName(printer)];
  if (changed != 0 && changed != applied) ApplyUnits(context, printer);
  applied = changed;
  // A restored printer's history bound is the state file's until set again here.
  BoundHistory(context, printer);
}

// Once a second: root's socket kept private, the log level capped, refused jobs canceled, changed
// units applied, jobs waiting for a PIN tended.
bool Housekeeping(pappl_system_t* system, void* cb_data) {
  RestrictRootSocket(static_cast<AppContext*>(cb_data)->base_name);
  CapLogLevel(system);
  CancelRefusedJobs(system, cb_data);
  papplSystemIteratePrinters(system, RefreshUnits, cb_data);
  const char* service = papplSystemGetAuthService(system);
  TendWaitingJobs(system, *static_cast<AppContext*>(cb_data), service != nullptr && *service);
  return true;
}

pappl_loglevel_t LogLevel(const char* value) {
  if (value == nullptr) return PAPPL_LOGLEVEL_WARN;
  if (!std::strcmp(value, "fatal")) return PAPPL_LOGLEVEL_FATAL;
  if (!std::strcmp(value, "error")) return PAPPL_LOGLEVEL_ERROR;
  if (!std::strcmp(value, "warn")) return PAPPL_LOGLEVEL_WARN;
  // PAPPL's debug level logs every attribute of every request, a job's PIN among them: the app
  // logs at most informational messages.
  return PAPPL_LOGLEVEL_INFO;
}

}  // namespace

pappl_system_t* MakeSystem(int num_options, cups_option_t* options, void* cb_data) {
  auto* context = static_cast<AppContext*>(cb_data);
  const char* hostname = cupsGetOption("listen-hostname", num_options, options);
  const char* port_text = cupsGetOption("server-port", num_options, options);
  const char* spool = cupsGetOption("spool-directory", num_options, options);
  const char* log_file = cupsGetOption("log-file", num_options, options);
  const char* auth_service = cupsGetOption("auth-service", num_options, options);
  const char* admin_group = cupsGetOption("admin-group", num_options, options);
  const int port = port_text ? std::atoi(port_text) : 0;
  if (const char* history = cupsGetOption("max-completed-jobs", num_options, options)) {
    const long kept = std::strtol(history, nullptr, 10);
    if (kept < 1 || kept > 100000) {
      std::fprintf(stderr, "orvane-t4410-app: max-completed-jobs must be 1 to 100000\n");
      return nullptr;
    }
    context->max_completed_jobs = static_cast<int>(kept);
  }
  // PAPPL's own spool folder when none is given.
  StartJobQueue(spool
                    ? std::string(spool)
                    : std::string(papplGetTempDir()) + "/pappl" + std::to_string(getpid()) + ".d");
  // The limits of a document's conversion: -o conversion-time-limit=SECONDS (60) and
  // -o conversion-memory-limit=MEGABYTES (1024) of pdftops's address space.
  if (const char* v = cupsGetOption("conversion-time-limit", num_options, options)) {
    if (std::atoi(v) > 0) context->limits.seconds = std::atoi(v);
  }
  if (const char* v = cupsGetOption("conversion-memory-limit", num_options, options)) {
    if (std::atol(v) > 0) context->limits.megabytes = std::atol(v);
  }

  pappl_system_t* system = papplSystemCreate(
      PAPPL_SOPTIONS_MULTI_QUEUE | PAPPL_SOPTIONS_WEB_INTERFACE | PAPPL_SOPTIONS_WEB_LOG |
          PAPPL_SOPTIONS_WEB_SECURITY | PAPPL_SOPTIONS_WEB_TLS,
      "ORVANE T4410 Printer Application", port, "_print,_universal", spool, log_file,
      LogLevel(cupsGetOption("log-level", num_options, options)), auth_service, false);
  if (system == nullptr) return nullptr;
  // A second instance on a taken port must not run on with nothing listening. A system made only
  // to list drivers neither listens nor rewrites the running server's listener file.
  if (context->serving && !papplSystemAddListeners(system, hostname)) {
    std::fprintf(stderr, "orvane-t4410-app: unable to listen on %s:%d\n", hostname ? hostname : "*",
                 port);
    papplSystemDelete(system);
    return nullptr;
  }
  // Where submit sends a job with a PIN, account or user: this server's TCP port.
  if (context->serving &&
      !SaveListener(context->base_name.c_str(), hostname, papplSystemGetHostPort(system))) {
    std::fprintf(stderr, "orvane-t4410-app: unable to write %s\n",
                 ListenerFile(context->base_name.c_str(), getuid()).c_str());
  }
  // The local socket PAPPL makes next is reached through a link of the server's own.
  std::string socket_error;
  if (!LinkServerSocket(context->base_name, socket_error)) {
    std::fprintf(stderr, "orvane-t4410-app: %s\n", socket_error.c_str());
    papplSystemDelete(system);
    return nullptr;
  }
  if (admin_group) papplSystemSetAdminGroup(system, admin_group);
  papplSystemSetFooterHTML(system, kFooter);
  papplSystemSetPrinterDrivers(system, 1, drivers, nullptr, MakePrinter, FillDriver, context);
  papplSystemSetAuthCallback(system, "Basic", AuthenticateRequest, context);
  TakeInJobRequests(context);
  papplSystemSetEventCallback(system, OnEvent, context);
  AddDocumentFilters(system, context);
  papplSystemAddTimerCallback(system, 0, 1, Housekeeping, context);
  AddUnitsPage(system, context);
  // The app's own administrative pages, in place of PAPPL's (added first, they keep the paths).
  papplSystemAddResourceCallback(system, "/addprinter", "text/html", AddPrinterPage, context);
  papplSystemAddResourceCallback(system, "/security", "text/html", SecurityPage, context);
  if (log_file == nullptr || (std::strcmp(log_file, "-") != 0 && std::strcmp(log_file, "syslog"))) {
    // The log's path as PAPPL makes it when none is given.
    static LogsPageData logs_page;
    logs_page.log_file = log_file != nullptr ? log_file
                                             : std::string(papplGetTempDir()) + "/pappl" +
                                                   std::to_string(getpid()) + ".log";
    papplSystemAddResourceCallback(system, "/logs", "text/html", LogsPage, &logs_page);
  }
  // Where local users give their jobs' PINs; the Held jobs page where users sign in.
  if (std::string release_error; !StartReleaseSocket(system, *context, release_error)) {
    std::fprintf(stderr, "orvane-t4410-app: %s\n", release_error.c_str());
    papplSystemDelete(system);
    return nullptr;
  }
  if (auth_service != nullptr && *auth_service != '\0') AddHeldJobsPage(system, context);
  return system;
}

}  // namespace vqapp
