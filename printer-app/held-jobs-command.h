// The "release" and "policy" sub-commands, which papplMainloop (one sub-command of the app's own)
// cannot take:
//   orvane-t4410-app release -d NAME [-j JOB] [-o server-user=USER]
//     lists the caller's jobs that wait for a PIN, or gives job JOB its PIN, read from the
//     terminal without echo or from standard input when that is not a terminal (never from the
//     command line or the environment);
//   orvane-t4410-app policy -d NAME [-o secure-print=ask|job] [-o pin-wait-time=TIME]
//     shows or sets the printer's secure-print policy.
// Both talk to the running server through its release socket (release-socket.h): the user's own
// server's, else root's, or USER's; the socket's peer must be that user, so a socket planted by
// someone else is never sent a PIN.
#pragma once

#include <optional>

namespace vqapp {

// The sub-command's exit status, or nothing when argv asks for neither.
std::optional<int> RunHeldJobCommand(const char* base_name, int argc, char* argv[]);

}  // namespace vqapp
