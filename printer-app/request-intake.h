// The app's authentication callback: PAPPL calls it for every job request, so that it is where a
// job's secrets are taken out of the request (before PAPPL copies the job group into the job and
// drops the rest), where a job that cannot be printed as asked is refused, and where
// administrators are still authenticated with PAM.
#pragma once

#include <pappl/pappl.h>

namespace vqapp {

// Where the requests that do not pass the authentication callback (the local socket's) are taken
// in, with context, when PAPPL authorises them; called before the server runs.
void TakeInJobRequests(void* context);

http_status_t AuthenticateRequest(pappl_client_t* client, const char* group, gid_t groupid,
                                  void* context);

// PAPPL's event callback: hands the secrets taken from a job's request to the job made from it,
// stops a refused job, and forgets a job's secrets when it ends.
void OnEvent(pappl_system_t* system, pappl_printer_t* printer, pappl_job_t* job,
             pappl_event_t event, void* context);

// PAPPL's timer callback: cancels the jobs refused since it last ran (held until then).
bool CancelRefusedJobs(pappl_system_t* system, void* context);

}  // namespace vqapp
