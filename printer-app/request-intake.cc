// Job requests taken in: secrets out of the request, values and constraints checked, credentials
// authenticated.
#include "printer-app/request-intake.h"

#include <dlfcn.h>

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
#include "printer-app/file-device.h"
#include "printer-app/ipp-choices.h"
#include "printer-app/pin-wait.h"
#include "printer-app/ppd-mapping.h"
#include "printer-app/requester.h"

namespace vqapp {

namespace {

// The secrets of the job request this client thread is taking in, until PAPPL makes its job.
thread_local std::optional<JobSecrets> pending;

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

// Why the job asked for by request cannot be printed on printer, or "" when it can.
std::string Refusal(AppContext& context, pappl_printer_t* printer, ipp_t* request,
                    const JobSecrets& secrets) {
  const std::shared_ptr<const PpdMapping> mapping = context.MappingOf(printer);
  if (!mapping) return "the printer's PPD cannot be read";
  if (secrets.has_password && !mapping->has_hard_disk()) {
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
  PpdOptions ppd_options;
  std::string error;
  if (!mapping->PrepareJob(ChoicesFromRequest(printer, request), ppd_options, error)) return error;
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

// The request whose secrets this client thread took (pending), so that a request that did not
// pass the authentication callback (the local socket) is taken in when it is authorised.
thread_local ipp_t* taken_from = nullptr;

// Takes the secrets out of a job creation request and decides whether the job may print.
void TakeIn(AppContext& context, pappl_client_t* client, ipp_t* request) {
  pending.reset();
  taken_from = request;
  // Looked for before the values are taken: libcups finds attributes whatever their case.
  std::string miscased = MiscasedCredential(request);
  JobSecrets secrets = TakeSecrets(request);
  if (!miscased.empty()) {
    secrets.refusal = std::move(miscased);
  } else if (pappl_printer_t* printer = papplClientGetPrinter(client)) {
    secrets.refusal = Refusal(context, printer, request, secrets);
    if (const auto mapping = context.MappingOf(printer)) mapping->SettleResolution(request);
  }
  // Under the "ask" policy a printable job without a PIN waits for its owner's.
  WaitForPinIfAsked(context, papplClientGetPrinter(client), request, secrets);
  if (!secrets.empty()) pending = std::move(secrets);
}

// Reads and drops what is left of the request's document, so that the answer can be sent.
void DropDocument(pappl_client_t* client) {
  http_t* http = papplClientGetHTTP(client);
  if (httpGetState(http) != HTTP_STATE_POST_RECV) return;
  char buffer[8192];
  while (httpRead2(http, buffer, sizeof buffer) > 0) {
  }
}

AppContext* intake_context = nullptr;  // set before the server runs

}  // namespace

void TakeInJobRequests(void* context) {
  intake_context = static_cast<AppContext*>(context);
}

http_status_t AuthenticateRequest(pappl_client_t* client, const char* group, gid_t groupid,
                                  void* data) {
  auto& context = *static_cast<AppContext*>(data);
  const ipp_op_t op = papplClientGetOperation(client);
  ipp_t* request = papplClientGetRequest(client);
  pending.reset();
  taken_from = nullptr;
  if (request != nullptr && IsJobCreation(op)) {
    // A refused job is answered once the request is authorised (_papplPrinterIsAuthorized).
    TakeIn(context, client, request);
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

// PAPPL 1.3.1 gives the authentication callback no way to refuse a job with an IPP status: it
// makes the job, answers successful-ok with its id and prints it. Print-Job and Create-Job ask
// _papplPrinterIsAuthorized before they make the job, and libpappl calls it through its dynamic
// symbol table, so the definition here, in the program, is the one called: once PAPPL has
// authorised the request, a job that may not print is answered with the reason and no job is
// made. The local socket's requests, which never reach the authentication callback, are taken
// in here too.
extern "C" bool _papplPrinterIsAuthorized(pappl_client_t* client) {
  using Authorize = bool (*)(pappl_client_t*);
  static const auto authorize =
      reinterpret_cast<Authorize>(dlsym(RTLD_NEXT, "_papplPrinterIsAuthorized"));
  if (!authorize(client)) return false;
  ipp_t* request = papplClientGetRequest(client);
  if (request == nullptr || !vqapp::IsJobCreation(papplClientGetOperation(client))) return true;
  if (vqapp::taken_from != request && vqapp::intake_context != nullptr) {
    vqapp::TakeIn(*vqapp::intake_context, client, request);
  }
  // A job that waits for its owner's PIN is made (held); any other refusal is answered.
  if (!vqapp::pending || vqapp::pending->refusal.empty() || vqapp::pending->waiting) return true;
  const std::string refusal = vqapp::pending->refusal;
  vqapp::pending.reset();
  vqapp::taken_from = nullptr;
  vqapp::DropDocument(client);
  const bool conflict = refusal.rfind("conflicting", 0) == 0;
  papplClientRespondIPP(
      client, conflict ? IPP_STATUS_ERROR_CONFLICTING : IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES, "%s",
      refusal.c_str());
  return false;
}
