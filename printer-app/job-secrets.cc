// Taking a job's secrets out of its request and keeping them until the job ends.
#include "printer-app/job-secrets.h"

#include "security-pane/security-fields.h"

namespace vqapp {

namespace {

// The value of the attribute named name in any group, removed from request; false when absent.
bool Take(ipp_t* request, const char* name, std::string& value) {
  bool found = false;
  while (ipp_attribute_t* attr = ippFindAttribute(request, name, IPP_TAG_ZERO)) {
    if (!found) {
      if (ippGetValueTag(attr) == IPP_TAG_STRING) {
        int length = 0;
        const void* data = ippGetOctetString(attr, 0, &length);
        value.assign(static_cast<const char*>(data), static_cast<std::size_t>(length));
      } else if (const char* text = ippGetString(attr, 0, nullptr)) {
        value = text;
      }
      found = true;
    }
    ippDeleteAttribute(request, attr);
  }
  return found;
}

}  // namespace

JobSecrets TakeSecrets(ipp_t* request) {
  JobSecrets secrets;
  using namespace vq::security;
  secrets.has_password = Take(request, kOptionJobPassword, secrets.password);
  Take(request, kOptionJobPasswordEncryption, secrets.password_encryption);
  secrets.has_account = Take(request, kOptionJobAccountId, secrets.account_id);
  secrets.has_user = Take(request, kOptionJobAccountingUserId, secrets.accounting_user_id);
  return secrets;
}

void SecretStore::Put(pappl_printer_t* printer, int job_id, JobSecrets secrets) {
  const std::lock_guard lock(mutex_);
  jobs_[{printer, job_id}] = std::move(secrets);
}

std::optional<JobSecrets> SecretStore::Get(pappl_printer_t* printer, int job_id) const {
  const std::lock_guard lock(mutex_);
  const auto it = jobs_.find({printer, job_id});
  if (it == jobs_.end()) return std::nullopt;
  return it->second;
}

void SecretStore::Erase(pappl_printer_t* printer, int job_id) {
  const std::lock_guard lock(mutex_);
  jobs_.erase({printer, job_id});
}

}  // namespace vqapp
