// Which requests are open to every user, and the web interface's password for its
// administrative pages when the server has no authentication service.
#pragma once

#include <pappl/pappl.h>

namespace vqapp {

// Whether anyone may make the request without being an administrator: printing, asking about
// jobs, the operations on one's own jobs (checked further by the job's owner) and a printer's
// subscriptions. The rest is an administrator's (printers made, deleted, paused, enabled,
// disabled or changed, the system's settings, all jobs canceled, shutdown).
bool IsOpenToEveryone(ipp_op_t op, bool printer_addressed);

// The web interface's administrative pages for a TCP client on a server without an
// authentication service: HTTP_STATUS_CONTINUE with the password set on the Security page in
// Basic credentials (any user name), HTTP_STATUS_UNAUTHORIZED without it, and
// HTTP_STATUS_FORBIDDEN while no password is set (PAPPL would leave them open to anyone).
http_status_t WebPasswordAccess(pappl_client_t* client);

// Whether password is the web interface's password stored as PAPPL keeps it
// ("NONCE~HASH", HASH the SHA-256 of "NONCE:PASSWORD" in hex); checked in full.
bool IsWebPassword(const char* stored, const char* password);

}  // namespace vqapp
