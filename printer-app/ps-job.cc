// PostScript jobs through the filter's core.
#include "printer-app/ps-job.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "filter/filter-job.h"
#include "filter/queue-defaults.h"
#include "owners/unique-fd.h"
#include "printer-app/app-context.h"
#include "printer-app/device-sink.h"
#include "printer-app/ipp-choices.h"
#include "printer-app/job-queue.h"
#include "printer-app/ppd-mapping.h"
#include "printer-app/ps-setup.h"

namespace vqapp {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// The job's secrets: those taken from its request, else (a job submitted on the local socket,
// which PAPPL does not authenticate through the app) those PAPPL kept in its attributes.
JobSecrets SecretsOf(AppContext& context, pappl_job_t* job) {
  if (auto taken = context.secrets.Get(papplJobGetPrinter(job), papplJobGetID(job))) return *taken;
  JobSecrets secrets;
  const auto get = [&](const char* name, std::string& value) {
    ipp_attribute_t* attr = papplJobGetAttribute(job, name);
    if (attr == nullptr) return false;
    if (const char* text = ippGetString(attr, 0, nullptr)) value = text;
    return true;
  };
  secrets.has_account = get("job-account-id", secrets.account_id);
  secrets.has_user = get("job-accounting-user-id", secrets.accounting_user_id);
  return secrets;
}

}  // namespace

bool JobFilterOptions(AppContext& context, pappl_job_t* job, const pappl_pr_options_t& options,
                      std::vector<std::pair<std::string, std::string>>& out, std::string& error,
                      std::string* setup) {
  const JobSecrets secrets = SecretsOf(context, job);
  if (!secrets.refusal.empty()) {
    error = secrets.refusal;
    return false;
  }
  const std::shared_ptr<const PpdMapping> mapping = context.MappingOf(papplJobGetPrinter(job));
  if (!mapping) {
    error = "the printer's PPD cannot be read";
    return false;
  }
  if (!mapping->PrepareJob(ChoicesFromPrintOptions(options, job), out, error, setup)) return false;
  if (secrets.has_password) {
    out.emplace_back("job-password", secrets.password);
    if (!secrets.password_encryption.empty()) {
      out.emplace_back("job-password-encryption", secrets.password_encryption);
    }
  }
  if (secrets.has_account) out.emplace_back("job-account-id", secrets.account_id);
  if (secrets.has_user) out.emplace_back("job-accounting-user-id", secrets.accounting_user_id);
  return true;
}

bool PrintPostScript(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                     int input_fd) {
  // A job canceled while its document was converted reaches no device.
  if (!JobGoesOn(job)) return false;
  AppContext* context = ContextOf(papplJobGetPrinter(job));
  std::vector<std::pair<std::string, std::string>> pairs;
  std::string error;
  std::string setup;
  if (context == nullptr || !JobFilterOptions(*context, job, *options, pairs, error, &setup)) {
    papplJobSetMessage(job, "%s", error.c_str());
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "Job refused: %s", error.c_str());
    return false;
  }
  vqfilter::HeaderOptions job_options;
  for (const auto& [name, value] : pairs) job_options.Add(name.c_str(), value.c_str());
  const int num_options = job_options.count();
  cups_option_t* cups_options = job_options.options();

  // The document with its setup, in a file of its own that is gone once closed.
  UniqueFile prepared(std::tmpfile());
  const int in_copy = dup(input_fd);
  UniqueFile in(in_copy >= 0 ? fdopen(in_copy, "r") : nullptr);
  // page-ranges, which pstops applies under CUPS: PAPPL gives the first and last page asked for.
  const bool ranged = papplJobGetAttribute(job, "page-ranges") != nullptr;
  const int first_page = ranged ? static_cast<int>(options->first_page) : 0;
  const int last_page = ranged ? static_cast<int>(options->last_page) : 0;
  if (!prepared || !in || !WriteWithSetup(in.get(), prepared.get(), setup, first_page, last_page)) {
    papplJobSetMessage(job, "Unable to prepare the document.");
    return false;
  }
  std::rewind(prepared.get());

  DeviceSink sink(device);
  if (sink.stream() == nullptr) {
    papplJobSetMessage(job, "Unable to reach the printer's device.");
    return false;
  }
  vqfilter::FilterJob filter_job;
  filter_job.user = papplJobGetUsername(job);
  filter_job.title = papplJobGetName(job);
  filter_job.num_options = num_options;
  filter_job.options = cups_options;
  const std::string ppd_path = context->model.path();
  filter_job.ppd_path = ppd_path.c_str();
  filter_job.input_fd = fileno(prepared.get());
  filter_job.input_name = papplJobGetFilename(job);
  const vqfilter::FilterOutcome outcome = vqfilter::RunFilterJob(filter_job, sink.stream());
  const bool written = sink.Finish();
  // A cancel asked while the stream was written ends the job now, the stream whole.
  JobGoesOn(job);
  if (!outcome.message.empty()) {
    papplJobSetMessage(job, "%s", outcome.message.c_str());
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "%s", outcome.message.c_str());
  }
  if (outcome.status != vqfilter::FilterStatus::kPrinted &&
      outcome.status != vqfilter::FilterStatus::kEmpty) {
    return false;
  }
  if (!written) papplJobSetMessage(job, "Unable to send the job to the printer.");
  papplJobSetImpressionsCompleted(job, 1);
  return written;
}

bool PrintPostScriptJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device) {
  if (!JobGoesOn(job)) return false;
  const char* filename = papplJobGetFilename(job);
  const vq::UniqueFd fd(filename ? open(filename, O_RDONLY | O_CLOEXEC) : -1);
  if (!fd) {
    papplJobSetMessage(job, "Unable to open the print file.");
    return false;
  }
  return PrintPostScript(job, options, device, fd.get());
}

}  // namespace vqapp
