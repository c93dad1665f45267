// Job requests taken in: secrets out of the request, values and constraints checked, credentials
// authenticated.
#include "printer-app/request-intake.h"

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "filter/credential-names.h"
#include "filter/queue-defaults.h"
#include "filter/standard-attributes.h"
#include "printer-app/admin-auth.h"
#include "printer-app/app-context.h"
#include "printer-app/default-access.h"
#include "printer-app/driver-data.h"
#include "printer-app/file-device.h"
#include "printer-app/ipp-choices.h"
#include "printer-app/pin-wait.h"
#include "printer-app/requester.h"
#include "printer-app/unit-choices.h"

namespace vqapp {

namespace {

// The secrets of the job request this client thread is taking in, until PAPPL makes its job.
thread_local std::optional<JobSecrets> pending;

// Whether this client thread's job request went through AuthenticateRequest: PAPPL calls it for
// every job request on TCP, never for one on the local socket.
thread_local bool seen_job_request = false;

// A credential attribute in request under another letter case (sent as an ordinary attribute,
// it would be copied into the job and shown): why the job is refused, or "".
std::string MiscasedCredential(ipp_t* request) {
  for (ipp_attribute_t* attr = ippFirstAttribute(request); attr != nullptr;
       attr = ippNextAttribute(request)) {
    const char* name = ippGetName(attr);
    if (name == nullptr) continue;
    cups_option_t option{const_cast<char*>(name), const_cast<char*>("")};
    const vqfilter::MiscasedName miscased = vqfilter::CredentialNameInAnotherCase(1, &option);
    if (miscased.given != nullptr) {
      return std::string("the attribute ") + miscased.given +
             " is a credential in another letter case; it is taken only as " + miscased.exact;
    }
  }
  return {};
}

// A job made through the local socket that carries a PIN, an account or a user as job
// attributes: PAPPL copied them into the job without asking the app, so the job is refused
// (a job-password in the operation group is dropped by PAPPL before anything sees it).
std::string SocketJobRefusal(pappl_job_t* job) {
  for (const char* name : {"job-password", "job-account-id", "job-accounting-user-id"}) {
    if (papplJobGetAttribute(job, name) != nullptr) {
      return std::string("a job with ") + name +
             " is taken only on the server's IPP port, where it is held behind its PIN (the "
             "submit sub-command sends it there)";
    }
  }
  return {};
}

// Why the job asked for by request cannot be printed on printer, or "" when it can.
std::string Refusal(AppContext& context, pappl_printer_t* printer, ipp_t* request,
                    const JobSecrets& secrets) {
  const InstalledUnits units = context.UnitsOf(printer);
  if (secrets.has_password && !HasHardDisk(units)) {
    return "job-password: the printer has no hard disk to hold the job";
  }
  if (secrets.has_password || secrets.has_account || secrets.has_user) {
    vqfilter::HeaderOptions options;
    if (secrets.has_password) options.Add(vqfilter::kOptJobPassword, secrets.password.c_str());
    if (!secrets.password_encryption.empty()) {
      options.Add(vqfilter::kOptJobPasswordEncryption, secrets.password_encryption.c_str());
    }
    if (secrets.has_account) options.Add(vqfilter::kOptJobAccountId, secrets.account_id.c_str());
    if (secrets.has_user) {
      options.Add(vqfilter::kOptJobAccountingUserId, secrets.accounting_user_id.c_str());
    }
    std::string error;
    if (!vqfilter::ApplyStandardAttributes(options, error)) {
      return error.empty() ? "the printer's key material cannot be used" : error;
    }
  }
  const ExcludedChoices excluded = ChoicesUnitsRuleOut(context.model, units);
  std::vector<std::pair<std::string, std::string>> ppd_options;
  std::string error;
  if (!ToPpdOptions(context.model, excluded, ChoicesFromRequest(printer, request), ppd_options,
                    error) ||
      !CheckConstraints(context.model, units, ppd_options, error)) {
    return error;
  }
  return {};
}

bool IsJobCreation(ipp_op_t op) {
  return op == IPP_OP_PRINT_JOB || op == IPP_OP_CREATE_JOB;
}

// The operations on one job that only its owner or an administrator may do.
bool IsOwnersOperation(ipp_op_t op) {
  return op == IPP_OP_CANCEL_JOB || op == IPP_OP_HOLD_JOB || op == IPP_OP_RELEASE_JOB ||
         op == IPP_OP_RESTART_JOB || op == IPP_OP_SET_JOB_ATTRIBUTES ||
         op == IPP_OP_CANCEL_CURRENT_JOB;
}

// The job the request names on the client's printer, or null.
pappl_job_t* RequestedJob(pappl_client_t* client, ipp_t* request) {
  pappl_printer_t* printer = papplClientGetPrinter(client);
  ipp_attribute_t* id = ippFindAttribute(request, "job-id", IPP_TAG_INTEGER);
  if (printer == nullptr || id == nullptr) return nullptr;
  return papplPrinterFindJob(printer, ippGetInteger(id, 0));
}

// An administrator's request (an IPP operation, or a web page when request is null).
http_status_t AuthorizeAdministration(pappl_client_t* client, ipp_t* request) {
  const char* service = papplSystemGetAuthService(papplClientGetSystem(client));
  if (request == nullptr && !IsLocalSocket(client) && (service == nullptr || *service == '\0')) {
    // Without an authentication service the web pages' only credential is the password set
    // on their Security page.
    return WebPasswordAccess(client);
  }
  return AuthorizeSystemAdministrator(client);
}

// A device URI in a Create-Printer that may not be used. PAPPL answers a refused authorization
// with a bare HTTP status, so the reason goes to the log (the add sub-command and the app's Add
// Printer page say it to the user).
bool RefuseDevice(pappl_client_t* client, ipp_t* request) {
  ipp_attribute_t* uri = ippFindAttribute(request, "smi55357-device-uri", IPP_TAG_ZERO);
  const char* text = uri ? ippGetString(uri, 0, nullptr) : nullptr;
  const std::string refusal = text ? FileDeviceRefusal(text) : std::string();
  if (refusal.empty()) return false;
  papplLogClient(client, PAPPL_LOGLEVEL_ERROR, "Create-Printer refused: %s", refusal.c_str());
  return true;
}

// Keeps a refused job from ever starting: held until it is canceled.
void HoldRefusedJob(ipp_t* request) {
  while (ipp_attribute_t* attr = ippFindAttribute(request, "job-hold-until", IPP_TAG_ZERO)) {
    ippDeleteAttribute(request, attr);
  }
  ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-hold-until", nullptr, "indefinite");
}

}  // namespace

http_status_t AuthenticateRequest(pappl_client_t* client, const char* group, gid_t groupid,
                                  void* data) {
  auto& context = *static_cast<AppContext*>(data);
  const ipp_op_t op = papplClientGetOperation(client);
  ipp_t* request = papplClientGetRequest(client);
  pending.reset();
  if (request != nullptr && IsJobCreation(op)) {
    seen_job_request = true;
    // Looked for before the values are taken: libcups finds attributes whatever their case.
    std::string miscased = MiscasedCredential(request);
    JobSecrets secrets = TakeSecrets(request);
    if (!miscased.empty()) {
      secrets.refusal = std::move(miscased);
    } else if (pappl_printer_t* printer = papplClientGetPrinter(client)) {
      secrets.refusal = Refusal(context, printer, request, secrets);
    }
    if (!secrets.refusal.empty()) {
      // The client is told why; the job PAPPL still makes is held and canceled unprinted.
      const bool conflict = secrets.refusal.rfind("conflicting", 0) == 0;
      papplClientRespondIPP(
          client, conflict ? IPP_STATUS_ERROR_CONFLICTING : IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES,
          "%s", secrets.refusal.c_str());
      HoldRefusedJob(request);
    }
    // Under the "ask" policy a printable job without a PIN waits for its owner's.
    WaitForPinIfAsked(context, papplClientGetPrinter(client), request, secrets);
    if (!secrets.empty()) pending = std::move(secrets);
    if (!HasAuthorization(client)) return HTTP_STATUS_CONTINUE;
  }
  const char* service = papplSystemGetAuthService(papplClientGetSystem(client));
  const bool has_service = service != nullptr && *service != '\0';
  // A job waiting for its owner's PIN goes on only with the PIN, whoever asks.
  if (request != nullptr && WouldReleaseWaitingJob(context, client, op)) {
    return HTTP_STATUS_FORBIDDEN;
  }
  if (request != nullptr && op == IPP_OP_GET_JOB_ATTRIBUTES) AnnotateWaitingJob(context, client);
  if (request != nullptr && IsOwnersOperation(op) &&
      !IsJobOwner(client, request, RequestedJob(client, request))) {
    // Someone else's job: only an administrator.
    return AuthorizeAdministration(client, request);
  }
  if (request != nullptr && IsOpenToEveryone(op, papplClientGetPrinter(client) != nullptr)) {
    // Printing and the operations on one's own jobs; with an authentication service PAPPL asks
    // for credentials here too (a job without them was let through above).
    return has_service ? AuthenticateWithPam(client, service, group, groupid)
                       : HTTP_STATUS_CONTINUE;
  }
  const http_status_t status = AuthorizeAdministration(client, request);
  if (status == HTTP_STATUS_CONTINUE && request != nullptr && op == IPP_OP_CREATE_PRINTER &&
      RefuseDevice(client, request)) {
    return HTTP_STATUS_FORBIDDEN;
  }
  return status;
}

void OnEvent(pappl_system_t*, pappl_printer_t* printer, pappl_job_t* job, pappl_event_t event,
             void* data) {
  auto& context = *static_cast<AppContext*>(data);
  if (job == nullptr || printer == nullptr) return;
  if (event & PAPPL_EVENT_JOB_CREATED) {
    if (!std::exchange(seen_job_request, false) && !pending) {
      // Made through the local socket (PAPPL reports a job's creation on the thread of the
      // request that made it).
      if (std::string refusal = SocketJobRefusal(job); !refusal.empty()) {
        JobSecrets refused;
        refused.refusal = std::move(refusal);
        context.secrets.Put(printer, papplJobGetID(job), std::move(refused));
        context.refused.Add(printer, papplJobGetID(job));
      }
    }
    if (pending) {
      const std::string refusal = pending->refusal;
      const bool waiting = pending->waiting;
      context.secrets.Put(printer, papplJobGetID(job), std::move(*pending));
      pending.reset();
      // PAPPL holds its system lock while it reports events: the job is canceled later, from
      // the main loop's timer.
      if (!refusal.empty() && !waiting) context.refused.Add(printer, papplJobGetID(job));
      if (waiting) context.waiting.Add(printer, papplJobGetID(job));
    } else if (!context.secrets.Get(printer, papplJobGetID(job))) {
      // Not refused: under the "ask" policy it may still not print without a PIN.
      NoteJobWithoutIntake(context, printer, job);
    }
  }
  if (event & PAPPL_EVENT_JOB_COMPLETED) context.secrets.Erase(printer, papplJobGetID(job));
}

bool CancelRefusedJobs(pappl_system_t*, void* data) {
  auto& context = *static_cast<AppContext*>(data);
  for (const auto& [printer, job_id] : context.refused.Take()) {
    if (pappl_job_t* job = papplPrinterFindJob(printer, job_id)) {
      if (auto secrets = context.secrets.Get(printer, job_id)) {
        papplJobSetMessage(job, "%s", secrets->refusal.c_str());
      }
      papplJobCancel(job);
    }
    context.secrets.Erase(printer, job_id);
  }
  return true;
}
}  // namespace vqapp
