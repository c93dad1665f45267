// One throw-away scheduler per test program, with queues made from the project's PPD whose file
// backend stores each job's bytes; started by the first suite that needs it and stopped after
// the last (its folder kept for a look when a test failed).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/cups/cupsd-sandbox.h"

namespace vq::e2e {

// The source tree's folder of CUPS test data: the file backend, documents, suppressions.
std::filesystem::path CupsTestDataDir();

class SharedQueues {
 public:
  // Starts the scheduler (once per program) with a queue for each name, all from the project's
  // PPD with VQFilter. Returns false with the reason in error; later calls give the same answer.
  static bool Start(const std::vector<std::string>& queues, std::string& error);

  // The running scheduler (null before Start).
  static CupsdSandbox* sandbox();

  // Waits for the job to end, expects it completed, and returns the bytes the backend stored
  // (empty when there are none).
  static std::string Received(int job_id);

  // The same for a job whose queue lets only authenticated users read its jobs: asks on the
  // local socket.
  static std::string ReceivedOnSocket(int job_id);
};

}  // namespace vq::e2e
