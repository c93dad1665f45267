// The set of jobs waiting for their owner's PIN.
#include "printer-app/waiting-jobs.h"

namespace vqapp {

void WaitingJobs::Add(pappl_printer_t* printer, int job_id) {
  const std::lock_guard lock(mutex_);
  // emplace leaves an existing entry alone, so adding the same job twice keeps a flag that
  // Announce has already set.
  jobs_.emplace(std::pair(printer, job_id), false);
}

bool WaitingJobs::Contains(pappl_printer_t* printer, int job_id) const {
  const std::lock_guard lock(mutex_);
  return jobs_.count({printer, job_id}) > 0;
}

bool WaitingJobs::Take(pappl_printer_t* printer, int job_id) {
  const std::lock_guard lock(mutex_);
  return jobs_.erase({printer, job_id}) > 0;
}

bool WaitingJobs::Announce(pappl_printer_t* printer, int job_id) {
  const std::lock_guard lock(mutex_);
  const auto it = jobs_.find({printer, job_id});
  // Looked up with find, so announcing a job that was already taken does not put it back in the
  // map.
  if (it == jobs_.end() || it->second) return false;
  it->second = true;
  return true;
}

std::vector<std::pair<pappl_printer_t*, int>> WaitingJobs::All() const {
  const std::lock_guard lock(mutex_);
  // A copy made under the lock: the caller may call Take while walking it, but a listed job can be
  // gone by then.
  std::vector<std::pair<pappl_printer_t*, int>> all;
  for (const auto& [key, announced] : jobs_) all.push_back(key);
  return all;
}

}  // namespace vqapp
