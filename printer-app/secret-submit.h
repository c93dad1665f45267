// The submit sub-command for a job that carries a job-password, job-account-id or
// job-accounting-user-id. PAPPL takes local sub-commands in through its domain socket, where the
// authentication callback (the app's intake of these three values) is never called, and its own
// submit does not send them. Such a job is sent instead, as an IPP client would send it, to the
// printer's URI on the running server's loopback port, so that the same intake takes it in.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace vqapp {

// Where a server run by uid keeps the host and TCP port it listens on ("HOST PORT"), beside its
// domain socket: PAPPL tells a client of that socket no port (its URIs name "localhost" only).
std::string ListenerFile(const char* base_name, uid_t uid);

// Keeps the host (hostname, or localhost when the server listens on every address) and port of
// the running server for submit; false when the file cannot be written.
bool SaveListener(const char* base_name, const char* hostname, int port);

// When argv asks to submit a job with any of the three values: sends it and returns the exit
// status (0 when every file was accepted). Nothing for any other command line, which is PAPPL's.
std::optional<int> SubmitJobWithSecrets(const char* base_name, int argc, char* argv[]);

}  // namespace vqapp
