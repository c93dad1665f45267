// The access PAPPL gives when neither an authentication service nor a callback is set, kept
// while the app's authentication callback is set (PAPPL then leaves every decision to it).
#pragma once

#include <pappl/pappl.h>

namespace vqapp {

// Whether PAPPL lets another machine do the operation without an authentication service:
// printing, the operations on jobs and a printer's subscriptions; the rest are an
// administrator's, allowed only from this machine.
bool IsOpenToOtherMachines(ipp_op_t op, bool printer_addressed);

// The decision without an authentication service. An IPP request (request not null): open to
// other machines as above, otherwise only from this machine (HTTP_STATUS_FORBIDDEN). A web page
// (request null): open until a password is set on the web interface's Security page, then only
// with that password in Basic credentials (any user name), else HTTP_STATUS_UNAUTHORIZED.
http_status_t AccessWithoutService(pappl_client_t* client, ipp_t* request, ipp_op_t op);

}  // namespace vqapp
