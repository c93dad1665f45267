// Jobs that wait at the server for their owner's PIN: made held by the intake when the printer's
// secure-print policy is "ask" and the job came without a job-password, shown as waiting,
// canceled when they wait too long, and released only with a PIN, which then makes the job
// exactly one that came with that job-password.
#pragma once

#include <pappl/pappl.h>

#include <string>
#include <vector>

#include "printer-app/job-secrets.h"
#include "printer-app/printer-profile.h"

namespace vqapp {

struct AppContext;

// For a job request the intake has taken in and found printable: under "ask", a job without a
// job-password is made held (job-hold-until indefinite) and its secrets say that it waits.
void WaitForPinIfAsked(AppContext& context, pappl_printer_t* printer, ipp_t* request,
                       JobSecrets& secrets);

// A job made without the intake (through the local socket, or restored at start) on a printer
// whose policy is "ask": it never prints without a PIN; held, it waits for one.
void NoteJobWithoutIntake(AppContext& context, pappl_printer_t* printer, pappl_job_t* job);

// Once a second: a waiting job's message set, jobs that waited too long canceled (document
// removed), ended jobs forgotten, each printer's policy shown on its web page.
void TendWaitingJobs(pappl_system_t* system, AppContext& context, bool web_page);

// Adds a waiting job's job-state-reasons and job-state-message to a Get-Job-Attributes response
// (PAPPL 1.3.1 has no reason of its own for it), and any other held job's job-state-reasons
// (job-hold-until-specified, which PAPPL 1.3.1 never lists), before PAPPL fills in the rest.
void AnnotateWaitingJob(AppContext& context, pappl_client_t* client);

// Whether op on the job the request names would let a waiting job go on without its PIN
// (Release-Job, Hold-Job with no-hold, Set-Job-Attributes, Restart-Job).
bool WouldReleaseWaitingJob(AppContext& context, pappl_client_t* client, ipp_op_t op);

// Who asks to release a job: the user (from the peer's credentials or the web's authentication)
// and whether they are an administrator.
struct Releaser {
  std::string user;
  bool admin = false;
};

enum class ReleaseStatus { kReleased, kForbidden, kNotWaiting, kRefused };

// Gives a waiting job its PIN: only its owner or an administrator (kForbidden otherwise, nothing
// changed); a PIN the printer cannot hold is refused with the reason and the job keeps waiting.
ReleaseStatus ReleaseWithPin(AppContext& context, pappl_job_t* job, const Releaser& releaser,
                             const std::string& pin, std::string& reason);

// The ids of the jobs of printer that wait for user's PIN (every waiting job for an
// administrator when all is true).
std::vector<int> WaitingJobIds(AppContext& context, pappl_printer_t* printer,
                               const std::string& user, bool all = false);

// Why pin cannot be a job's job-password on a printer with units ("" when it can): the checks
// the intake makes of a job-password.
std::string PinRefusal(const InstalledUnits& units, const std::string& pin);

}  // namespace vqapp
