// The socket where local users give their jobs' PINs. The server's own local socket is kept from
// other users (PAPPL takes every request on it as an administrator's), yet a job's owner must
// reach the server to release it, told apart by the kernel, not by a name they type. So the
// server has a second local socket, open to every local user, that answers only three requests,
// each decided by the caller's peer credentials (SO_PEERCRED):
//   list PRINTER                 the caller's jobs that wait for a PIN;
//   release PRINTER JOB PIN      gives a waiting job its PIN (its owner or an administrator);
//   policy PRINTER [NAME=VALUE]  shows the secure-print policy, or sets it (administrators).
// Administrators here are the server's own user and root. A request is lines, ended by the
// client's end of writing; the answer is a status line ("ok", "forbidden", "refused",
// "not-found", "error") and then text lines.
#pragma once

#include <pappl/pappl.h>
#include <sys/types.h>

#include <string>

namespace vqapp {

struct AppContext;

// Where the release socket of user uid's server is: root's in /run, a user's in the public
// temporary folder.
std::string ReleaseSocketPath(const std::string& base_name, uid_t uid);

// Makes the socket and serves it from a thread of its own for as long as the process runs; false
// with the reason in error (a path someone else holds).
bool StartReleaseSocket(pappl_system_t* system, AppContext& context, std::string& error);

}  // namespace vqapp
