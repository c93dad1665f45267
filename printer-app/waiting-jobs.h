// The jobs that wait at the server for their owner's PIN (the printer's secure-print policy is
// "ask" and they came without a job-password): held until the PIN is given, canceled when they
// have waited too long.
#pragma once

#include <pappl/pappl.h>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace vqapp {

// The job-state-message of a waiting job.
inline constexpr char kWaitingMessage[] =
    "waiting for its owner's PIN: orvane-t4410-app release, or the Held jobs page";
// The job-state-reasons keyword of a waiting job.
inline constexpr char kWaitingReason[] = "job-password-wait";

class WaitingJobs {
 public:
  void Add(pappl_printer_t* printer, int job_id);
  bool Contains(pappl_printer_t* printer, int job_id) const;
  // Forgets the job; true only for the one caller that found it waiting.
  bool Take(pappl_printer_t* printer, int job_id);
  // Marks the job's message as set; true the first time.
  bool Announce(pappl_printer_t* printer, int job_id);
  std::vector<std::pair<pappl_printer_t*, int>> All() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::pair<pappl_printer_t*, int>, bool> jobs_;  // whether its message was set
};

}  // namespace vqapp
