// Asks the test's scheduler about one job over IPP, as a given user: on 127.0.0.1:PORT, or on its
// local socket (where the user is authenticated by its peer credentials).
#pragma once

#include <map>
#include <optional>
#include <string>

namespace vq::e2e {

// The job's attributes (name to value text) as `user` is shown them; nothing if the request
// fails.
std::optional<std::map<std::string, std::string>> GetJobAttributes(int port, int job_id,
                                                                   const std::string& user);

// Waits until the job ends (completed, aborted or canceled) or stops, for at most `seconds`.
// Returns the last job-state seen (9 completed), or 0 if the scheduler never answered.
int WaitForJobEnd(int port, int job_id, int seconds);

// The same on the scheduler's local socket, as the user this process runs as.
int WaitForJobEndOnSocket(const std::string& socket_path, int job_id, int seconds);

}  // namespace vq::e2e
