// Jobs waiting for their owner's PIN: held at the intake, tended by the timer, released with a PIN.
#include "printer-app/pin-wait.h"

#include <cups/cups.h>

#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "filter/queue-defaults.h"
#include "filter/standard-attributes.h"
#include "printer-app/app-context.h"
#include "printer-app/driver-data.h"
#include "printer-app/secure-print-policy.h"
#include "security-pane/security-fields.h"

namespace vqapp {

namespace {

// Why a job made without the intake under "ask" does not print when it is not held: nothing of
// the app runs before PAPPL starts such a job, so it cannot be made to wait.
constexpr char kNoIntakeRefusal[] =
    "secure print asks every job for its owner's PIN, and this job came where it could not wait "
    "for one: send it to the printer's IPP port, or with a job-password";
constexpr char kExpiredMessage[] =
    "canceled: its owner's PIN did not come within the printer's PIN wait time; its document is "
    "removed";
constexpr char kReleasedMessage[] = "released with its owner's PIN";

bool AskedFor(const AppContext& context, pappl_printer_t* printer) {
  return PolicyOf(context, papplPrinterGetName(printer)).secure_print == SecurePrint::kAsk;
}

void RemoveAll(ipp_t* request, const char* name) {
  while (ipp_attribute_t* attr = ippFindAttribute(request, name, IPP_TAG_ZERO)) {
    ippDeleteAttribute(request, attr);
  }
}

// The job the request names, on the printer it is addressed to.
pappl_job_t* RequestedJob(pappl_client_t* client) {
  if (pappl_job_t* job = papplClientGetJob(client)) return job;
  pappl_printer_t* printer = papplClientGetPrinter(client);
  ipp_attribute_t* id = ippFindAttribute(papplClientGetRequest(client), "job-id", IPP_TAG_INTEGER);
  return printer && id ? papplPrinterFindJob(printer, ippGetInteger(id, 0)) : nullptr;
}

bool IsWaiting(AppContext& context, pappl_job_t* job) {
  return job != nullptr && papplJobGetState(job) == IPP_JSTATE_HELD &&
         context.waiting.Contains(papplJobGetPrinter(job), papplJobGetID(job));
}

// The names PAPPL answers for a Get-Job-Attributes without requested-attributes ("all").
std::set<std::string> AllJobAttributeNames(pappl_printer_t* printer) {
  std::set<std::string> names;
  ipp_t* groups = ippNew();
  static const char* const kGroups[] = {"job-description", "job-template"};
  ippAddStrings(groups, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                kGroups);
  if (cups_array_t* expanded = ippCreateRequestedArray(groups)) {
    for (auto* name = static_cast<const char*>(cupsArrayFirst(expanded)); name != nullptr;
         name = static_cast<const char*>(cupsArrayNext(expanded))) {
      names.insert(name);
    }
    cupsArrayDelete(expanded);
  }
  ippDelete(groups);
  // The printer's own job attributes, which no IPP group names.
  pappl_pr_driver_data_t data;
  papplPrinterGetDriverData(printer, &data);
  for (int i = 0; i < data.num_vendor; ++i) names.insert(data.vendor[i]);
  return names;
}

// A time in its largest whole unit: "24 h", "90 min", "45 s".
std::string TimeText(long seconds) {
  if (seconds % 3600 == 0) return std::to_string(seconds / 3600) + " h";
  if (seconds % 60 == 0) return std::to_string(seconds / 60) + " min";
  return std::to_string(seconds) + " s";
}

// The label that shows a printer's policy on its web page.
std::string PolicyLabel(const SecurePrintPolicy& policy) {
  if (policy.secure_print == SecurePrint::kAsk) {
    return "Secure print: ask (a job without a PIN waits up to " + TimeText(policy.wait_seconds) +
           " for its owner's PIN)";
  }
  return "Secure print: job (a job is held only with its own PIN)";
}

}  // namespace

void WaitForPinIfAsked(AppContext& context, pappl_printer_t* printer, ipp_t* request,
                       JobSecrets& secrets) {
  if (printer == nullptr || secrets.has_password || !secrets.refusal.empty()) return;
  if (!AskedFor(context, printer)) return;
  RemoveAll(request, "job-hold-until");
  RemoveAll(request, "job-hold-until-time");
  ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-hold-until", nullptr, "indefinite");
  secrets.waiting = true;
  // Should the job start all the same (released by other means), it stops before the device.
  secrets.refusal = kWaitingMessage;
}

void NoteJobWithoutIntake(AppContext& context, pappl_printer_t* printer, pappl_job_t* job) {
  if (!AskedFor(context, printer)) return;
  JobSecrets secrets;
  secrets.waiting = true;
  secrets.refusal = kNoIntakeRefusal;
  context.secrets.Put(printer, papplJobGetID(job), std::move(secrets));
  context.waiting.Add(printer, papplJobGetID(job));
}

void TendWaitingJobs(pappl_system_t* system, AppContext& context, bool web_page) {
  std::set<pappl_printer_t*> printers;
  papplSystemIteratePrinters(
      system,
      [](pappl_printer_t* printer, void* data) {
        static_cast<std::set<pappl_printer_t*>*>(data)->insert(printer);
      },
      &printers);
  const time_t now = std::time(nullptr);
  for (const auto& [printer, job_id] : context.waiting.All()) {
    pappl_job_t* job = printers.count(printer) ? papplPrinterFindJob(printer, job_id) : nullptr;
    const ipp_jstate_t state = job ? papplJobGetState(job) : IPP_JSTATE_COMPLETED;
    if (state >= IPP_JSTATE_CANCELED) {
      // Ended (or restored from the history at start): nothing more to keep.
      context.waiting.Take(printer, job_id);
      context.secrets.Erase(printer, job_id);
      continue;
    }
    if (state != IPP_JSTATE_HELD) continue;  // started all the same: its refusal stops it
    const SecurePrintPolicy policy = PolicyOf(context, papplPrinterGetName(printer));
    if (now - papplJobGetTimeCreated(job) >= policy.wait_seconds) {
      if (context.waiting.Take(printer, job_id)) {
        papplJobSetMessage(job, "%s", kExpiredMessage);
        // A held job is canceled at once and PAPPL removes its document from the spool.
        papplJobCancel(job);
        context.secrets.Erase(printer, job_id);
      }
      continue;
    }
    if (context.waiting.Announce(printer, job_id)) {
      papplJobSetMessage(job, "%s", kWaitingMessage);
      // A job restored at start waits as one the intake held.
      if (auto secrets = context.secrets.Get(printer, job_id)) {
        secrets->refusal = kWaitingMessage;
        context.secrets.Put(printer, job_id, std::move(*secrets));
      }
    }
  }

  // Each printer's policy as a link in the configuration part of its web page (to the Held jobs
  // page where there is one). The timer alone runs this.
  static std::map<pappl_printer_t*, std::string> shown;
  std::erase_if(shown, [&](const auto& entry) { return printers.count(entry.first) == 0; });
  for (pappl_printer_t* printer : printers) {
    const std::string label = PolicyLabel(PolicyOf(context, papplPrinterGetName(printer)));
    std::string& old_label = shown[printer];
    if (old_label == label) continue;
    if (!old_label.empty()) papplPrinterRemoveLink(printer, old_label.c_str());
    char path[256] = "/heldjobs";
    if (!web_page) papplPrinterGetPath(printer, nullptr, path, sizeof path);
    papplPrinterAddLink(printer, label.c_str(), path, PAPPL_LOPTIONS_CONFIGURATION);
    old_label = label;
  }
}

void AnnotateWaitingJob(AppContext& context, pappl_client_t* client) {
  ipp_t* request = papplClientGetRequest(client);
  ipp_t* response = papplClientGetResponse(client);
  pappl_job_t* job = RequestedJob(client);
  if (request == nullptr || response == nullptr || job == nullptr) return;
  // Any held job gets its reason too: PAPPL 1.3.1 stops listing a job's reasons before
  // job-hold-until-specified, so a held job showed none.
  const bool waiting = IsWaiting(context, job);
  if (!waiting && papplJobGetState(job) != IPP_JSTATE_HELD) return;
  // Once per request: PAPPL may ask the callback twice (as owner, then as administrator).
  if (ippFindAttribute(response, "job-state-reasons", IPP_TAG_ZERO) != nullptr) return;
  std::set<std::string> names;
  if (cups_array_t* requested = ippCreateRequestedArray(request)) {
    for (auto* name = static_cast<const char*>(cupsArrayFirst(requested)); name != nullptr;
         name = static_cast<const char*>(cupsArrayNext(requested))) {
      names.insert(name);
    }
    cupsArrayDelete(requested);
  } else {
    names = AllJobAttributeNames(papplJobGetPrinter(job));
  }
  const bool reasons = names.erase("job-state-reasons") > 0;
  const bool message = waiting && names.erase("job-state-message") > 0;
  if (!reasons && !message) return;
  // PAPPL answers the rest; these two come from here, first in the job's group.
  RemoveAll(request, "requested-attributes");
  std::vector<const char*> values;
  for (const std::string& name : names) values.push_back(name.c_str());
  if (values.empty()) values.push_back("job-id");
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(values.size()), nullptr, values.data());
  if (reasons) {
    ippAddString(response, IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-state-reasons", nullptr,
                 waiting ? kWaitingReason : "job-hold-until-specified");
  }
  if (message) {
    ippAddString(response, IPP_TAG_JOB, IPP_TAG_TEXT, "job-state-message", nullptr,
                 kWaitingMessage);
  }
}

bool WouldReleaseWaitingJob(AppContext& context, pappl_client_t* client, ipp_op_t op) {
  if (op != IPP_OP_RELEASE_JOB && op != IPP_OP_HOLD_JOB && op != IPP_OP_SET_JOB_ATTRIBUTES &&
      op != IPP_OP_RESTART_JOB) {
    return false;
  }
  return IsWaiting(context, RequestedJob(client));
}

ReleaseStatus ReleaseWithPin(AppContext& context, pappl_job_t* job, const Releaser& releaser,
                             const std::string& pin, std::string& reason) {
  pappl_printer_t* printer = papplJobGetPrinter(job);
  const int job_id = papplJobGetID(job);
  const std::string job_name = "job " + std::to_string(job_id);
  if (!IsWaiting(context, job)) {
    reason = job_name + " is not waiting for a PIN";
    return ReleaseStatus::kNotWaiting;
  }
  const char* owner = papplJobGetUsername(job);
  if (!releaser.admin && (owner == nullptr || releaser.user != owner)) {
    reason = job_name + " is not yours: only its owner or an administrator may give its PIN";
    return ReleaseStatus::kForbidden;
  }
  reason = PinRefusal(context.UnitsOf(printer), pin);
  if (!reason.empty()) return ReleaseStatus::kRefused;
  if (!context.waiting.Take(printer, job_id)) {
    reason = job_name + " is not waiting for a PIN";
    return ReleaseStatus::kNotWaiting;
  }
  // From here the job is one that came with this job-password (with the account and user it
  // came with).
  JobSecrets secrets = context.secrets.Get(printer, job_id).value_or(JobSecrets{});
  secrets.password = pin;
  secrets.password_encryption.clear();
  secrets.has_password = true;
  secrets.waiting = false;
  secrets.refusal.clear();
  context.secrets.Put(printer, job_id, std::move(secrets));
  papplJobSetMessage(job, "%s", kReleasedMessage);
  if (!papplJobRelease(job, releaser.user.c_str())) {
    reason = job_name + " is no longer held";
    return ReleaseStatus::kNotWaiting;
  }
  return ReleaseStatus::kReleased;
}

std::vector<int> WaitingJobIds(AppContext& context, pappl_printer_t* printer,
                               const std::string& user, bool all) {
  std::vector<int> ids;
  for (const auto& [job_printer, job_id] : context.waiting.All()) {
    if (job_printer != printer) continue;
    pappl_job_t* job = papplPrinterFindJob(printer, job_id);
    if (!IsWaiting(context, job)) continue;
    const char* owner = papplJobGetUsername(job);
    if (all || (owner != nullptr && user == owner)) ids.push_back(job_id);
  }
  return ids;
}

std::string PinRefusal(const InstalledUnits& units, const std::string& pin) {
  if (!HasHardDisk(units)) return "job-password: the printer has no hard disk to hold the job";
  // The filter's own check reads a C string: a NUL would cut the PIN short unseen.
  if (pin.empty() || pin.find('\0') != std::string::npos) {
    return "job-password must be 1 to " + std::to_string(vq::security::FieldMaxBytes("secureKey")) +
           " printable ASCII characters";
  }
  vqfilter::HeaderOptions options;
  options.Add(vqfilter::kOptJobPassword, pin.c_str());
  std::string error;
  if (!vqfilter::ApplyStandardAttributes(options, error)) {
    return error.empty() ? "the printer's key material cannot be used" : error;
  }
  return {};
}

}  // namespace vqapp
