// The web interface's "Held jobs" page, offered only with an authentication service
// (-o auth-service=SERVICE): the signed-in user (HTTP Basic, checked with PAM) sees their jobs
// that wait for a PIN, each with a PIN field; an administrator (in the admin group) sees every
// waiting job. A POST of a job's form, with PAPPL's CSRF token, gives the job its PIN as the
// release sub-command does; someone else's job is answered 403 Forbidden and nothing changes.
#pragma once

#include <pappl/pappl.h>

namespace vqapp {

inline constexpr char kHeldJobsPagePath[] = "/heldjobs";

// Adds the page and its link in the navigation bar; context is the AppContext.
void AddHeldJobsPage(pappl_system_t* system, void* context);

}  // namespace vqapp
