// The held-job and policy operations, for callers the local socket's peer credentials name.
#include "printer-app/held-jobs-ops.h"

#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "printer-app/app-context.h"
#include "printer-app/driver-data.h"
#include "printer-app/pin-wait.h"
#include "printer-app/secure-print-policy.h"

namespace vqapp {

namespace {

// The caller as the kernel names it: only a local-socket peer.
std::optional<Releaser> CallerOf(pappl_client_t* client) {
  // The address family is tested first because peer credentials mean something only on a local
  // socket. A TCP client gets an empty result, which HandleHeldJobOperation answers with a
  // forbidden status.
  http_t* http = papplClientGetHTTP(client);
  if (httpAddrFamily(httpGetAddress(http)) != AF_LOCAL) return std::nullopt;
  ucred credentials{};
  socklen_t size = sizeof credentials;
  // The kernel writes back the length it filled, so a size other than that of ucred counts as a
  // failure and the half-filled credentials go unused.
  if (getsockopt(httpGetFd(http), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
      size != sizeof credentials) {
    return std::nullopt;
  }
  Releaser caller;
  passwd entry{};
  passwd* found = nullptr;
  // The entry's strings live in this buffer, so the name has to be copied into caller.user before
  // the function returns.
  std::vector<char> buffer(16384);
  // getpwuid_r returns 0 with a null result when the uid has no account, hence both tests.
  if (getpwuid_r(credentials.uid, &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr) {
    caller.user = found->pw_name;
  } else {
    // A uid without an account still gets a distinct name: uid 1234 becomes "#1234".
    caller.user = "#" + std::to_string(static_cast<long long>(credentials.uid));
  }
  // The server's own user and root administer it.
  caller.admin = credentials.uid == 0 || credentials.uid == getuid();
  return caller;
}

// Answers with one job group per waiting job. Only the caller's name goes to WaitingJobIds, not
// the admin flag, unlike the Held jobs page, which passes both.
void ListWaitingJobs(AppContext& context, pappl_client_t* client, const Releaser& caller) {
  pappl_printer_t* printer = papplClientGetPrinter(client);
  // The response is made before the lookup, so a caller with no waiting jobs gets a plain OK
  // without job groups.
  ipp_t* response = papplClientRespondIPP(client, IPP_STATUS_OK, nullptr);
  bool first = true;
  for (const int job_id : WaitingJobIds(context, printer, caller.user)) {
    pappl_job_t* job = papplPrinterFindJob(printer, job_id);
    // The ids are a list taken earlier, and a job may be gone by now. Skipping it before the
    // separator is added avoids an empty group.
    if (job == nullptr) continue;
    // Separators go between groups only: three jobs give two of them.
    if (!first) ippAddSeparator(response);
    first = false;
    ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", job_id);
    ippAddString(response, IPP_TAG_JOB, IPP_TAG_NAME, "job-name", nullptr, papplJobGetName(job));
    ippAddString(response, IPP_TAG_JOB, IPP_TAG_NAME, "job-originating-user-name", nullptr,
                 papplJobGetUsername(job));
    ippAddDate(response, IPP_TAG_JOB, "date-time-at-creation",
               ippTimeToDate(papplJobGetTimeCreated(job)));
  }
}

void GivePin(AppContext& context, pappl_client_t* client, const Releaser& caller) {
  pappl_job_t* job = papplClientGetJob(client);
  ipp_attribute_t* pin_attr =
      ippFindAttribute(papplClientGetRequest(client), "job-password", IPP_TAG_STRING);
  // Either pointer can be null when the request leaves out the job or the PIN, so both are tested
  // before the PIN's bytes are read.
  if (job == nullptr || pin_attr == nullptr) {
    papplClientRespondIPP(client, IPP_STATUS_ERROR_BAD_REQUEST, "Need job-id and job-password.");
    return;
  }
  int length = 0;
  const void* data = ippGetOctetString(pin_attr, 0, &length);
  // An IPP octet string carries its own length and need not end in a NUL, so the copy is made by
  // length.
  std::string pin(static_cast<const char*>(data), static_cast<std::size_t>(length));
  std::string reason;
  const ReleaseStatus status = ReleaseWithPin(context, job, caller, pin, reason);
  // Wiped before the switch, so that every outcome below has it done. explicit_bzero is used
  // because the compiler may drop a plain memset of memory that is not read again.
  explicit_bzero(pin.data(), pin.size());
  switch (status) {
    case ReleaseStatus::kReleased:
      papplClientRespondIPP(client, IPP_STATUS_OK, "job %d released with its PIN",
                            papplJobGetID(job));
      break;
    case ReleaseStatus::kForbidden:
      // The reason goes through "%s" so that a percent sign in it is not taken for a format
      // directive.
      papplClientRespondIPP(client, IPP_STATUS_ERROR_FORBIDDEN, "%s", reason.c_str());
      break;
    case ReleaseStatus::kNotWaiting:
      papplClientRespondIPP(client, IPP_STATUS_ERROR_NOT_POSSIBLE, "%s", reason.c_str());
      break;
    case ReleaseStatus::kRefused:
      papplClientRespondIPP(client, IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES, "%s", reason.c_str());
      break;
  }
}

// Shows the policy, and first changes it when the request carries either attribute. Any local
// caller may read it.
void Policy(AppContext& context, pappl_client_t* client, const Releaser& caller) {
  pappl_printer_t* printer = papplClientGetPrinter(client);
  ipp_t* request = papplClientGetRequest(client);
  const std::string name = papplPrinterGetName(printer);
  SecurePrintPolicy policy = PolicyOf(context, name);
  ipp_attribute_t* secure_print = ippFindAttribute(request, "secure-print", IPP_TAG_KEYWORD);
  ipp_attribute_t* wait_time = ippFindAttribute(request, "pin-wait-time", IPP_TAG_INTEGER);
  if (secure_print != nullptr || wait_time != nullptr) {
    if (!caller.admin) {
      papplClientRespondIPP(client, IPP_STATUS_ERROR_FORBIDDEN,
                            "only the server's own user or root may set a printer's policy");
      return;
    }
    // Changes gather in a copy: an attribute that is absent keeps its present value, and a bad
    // second attribute leaves the first one unsaved too.
    SecurePrintPolicy changed = policy;
    if (secure_print != nullptr) {
      const auto value = ParseSecurePrint(ippGetString(secure_print, 0, nullptr));
      if (!value) {
        papplClientRespondIPP(client, IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES,
                              "secure-print is ask or job");
        return;
      }
      changed.secure_print = *value;
    }
    if (wait_time != nullptr) {
      // The number is turned back into text so that ParseWaitTime does the range check. The
      // longest wait named below, 366 days, is 31,622,400 seconds and fits the int sent in the
      // response.
      const auto value = ParseWaitTime(std::to_string(ippGetInteger(wait_time, 0)));
      if (!value) {
        papplClientRespondIPP(client, IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES,
                              "pin-wait-time is 1 second to 366 days");
        return;
      }
      changed.wait_seconds = *value;
    }
    // The combined policy is tested, not just the new attribute: setting only pin-wait-time is
    // refused as well when the stored policy is ask and the printer has no hard disk.
    if (changed.secure_print == SecurePrint::kAsk && !HasHardDisk(context.UnitsOf(printer))) {
      papplClientRespondIPP(client, IPP_STATUS_ERROR_NOT_POSSIBLE,
                            "secure-print=ask needs a PIN-capable printer, and %s has no hard "
                            "disk installed (units -o OptionHardDisk=True)",
                            name.c_str());
      return;
    }
    if (!SavePolicy(context, name, changed)) {
      papplClientRespondIPP(client, IPP_STATUS_ERROR_INTERNAL, "unable to keep the policy of %s",
                            name.c_str());
      return;
    }
    // Taken over only after the save succeeded, so the response never reports a policy that was
    // not kept.
    policy = changed;
  }
  ipp_t* response = papplClientRespondIPP(client, IPP_STATUS_OK, nullptr);
  ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "secure-print", nullptr,
               SecurePrintKeyword(policy.secure_print));
  ippAddInteger(response, IPP_TAG_PRINTER, IPP_TAG_INTEGER, "pin-wait-time",
                static_cast<int>(policy.wait_seconds));
}

}  // namespace

// Returns false only for operations that are not its own; true means that the client has been
// answered, refusals included.
bool HandleHeldJobOperation(pappl_client_t* client, void* data) {
  auto& context = *static_cast<AppContext*>(data);
  const ipp_op_t op = papplClientGetOperation(client);
  // This comes before the caller check, so that a foreign operation is left to PAPPL instead of
  // being answered as forbidden here.
  if (op != kOpListWaitingJobs && op != kOpGiveJobPin && op != kOpSecurePrintPolicy) return false;
  const std::optional<Releaser> caller = CallerOf(client);
  if (!caller) {
    // Over TCP nobody's identity is known: these are the local socket's.
    papplClientRespondIPP(client, IPP_STATUS_ERROR_FORBIDDEN,
                          "only through the server's local socket");
    return true;
  }
  // ListWaitingJobs and Policy use the printer without testing it, so this check has to precede
  // them.
  if (papplClientGetPrinter(client) == nullptr) {
    papplClientRespondIPP(client, IPP_STATUS_ERROR_NOT_FOUND, "No printer found.");
    return true;
  }
  if (op == kOpListWaitingJobs) ListWaitingJobs(context, client, *caller);
  if (op == kOpGiveJobPin) GivePin(context, client, *caller);
  if (op == kOpSecurePrintPolicy) Policy(context, client, *caller);
  return true;
}

}  // namespace vqapp
