// The job-password, job-account-id and job-accounting-user-id of jobs, kept in memory only: taken
// out of each job request before PAPPL copies or logs it, and handed to the job's printing.
#pragma once

#include <pappl/pappl.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vqapp {

struct JobSecrets {
  std::string password;             // job-password (bytes as sent)
  std::string password_encryption;  // job-password-encryption ("" when not sent)
  std::string account_id;           // job-account-id
  std::string accounting_user_id;   // job-accounting-user-id
  std::string refusal;              // why the job may not print ("" when it may)
  bool has_password = false, has_account = false, has_user = false;
  bool waiting = false;  // held until its owner gives the PIN (refusal says so meanwhile)

  bool empty() const {
    return !has_password && !has_account && !has_user && refusal.empty() && !waiting;
  }
};

// Takes the three attributes (and job-password-encryption) out of every group of request.
JobSecrets TakeSecrets(ipp_t* request);

// The secrets of jobs between their creation and their end, by printer and job id.
class SecretStore {
 public:
  void Put(pappl_printer_t* printer, int job_id, JobSecrets secrets);
  std::optional<JobSecrets> Get(pappl_printer_t* printer, int job_id) const;
  void Erase(pappl_printer_t* printer, int job_id);

 private:
  mutable std::mutex mutex_;
  std::map<std::pair<pappl_printer_t*, int>, JobSecrets> jobs_;
};

// Refused jobs waiting to be canceled, by printer and job id.
class RefusedJobs {
 public:
  void Add(pappl_printer_t* printer, int job_id) {
    const std::lock_guard lock(mutex_);
    jobs_.emplace_back(printer, job_id);
  }
  std::vector<std::pair<pappl_printer_t*, int>> Take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(jobs_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<pappl_printer_t*, int>> jobs_;
};

}  // namespace vqapp
