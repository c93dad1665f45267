// PostScript jobs through the filter's core.
#include "printer-app/ps-job.h"

#include <fcntl.h>
#include <unistd.h>

#include "filter/job-pipeline.h"
#include "owners/cups-options.h"
#include "owners/unique-fd.h"
#include "printer-app/app-context.h"
#include "printer-app/device-sink.h"
#include "printer-app/ipp-choices.h"
#include "printer-app/job-queue.h"
#include "printer-app/ppd-mapping.h"
#include "security-pane/security-fields.h"

namespace vqapp {

namespace {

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
  secrets.has_account = get(vq::security::kOptionJobAccountId, secrets.account_id);
  secrets.has_user = get(vq::security::kOptionJobAccountingUserId, secrets.accounting_user_id);
  return secrets;
}

}  // namespace

bool JobFilterOptions(AppContext& context, pappl_job_t* job, const pappl_pr_options_t& options,
                      std::vector<std::pair<std::string, std::string>>& out, std::string& error) {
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
  if (!mapping->PrepareJob(ChoicesFromPrintOptions(options, job), out, error)) return false;
  // The printer's installed units, as a PPD queue's defaults carry them once its administrator
  // has set them: the feature code then names the units the printer has, as pstops writes it.
  for (const auto& [keyword, choice] : mapping->units()) out.emplace_back(keyword, choice);
  if (secrets.has_password) {
    out.emplace_back(vq::security::kOptionJobPassword, secrets.password);
    if (!secrets.password_encryption.empty()) {
      out.emplace_back(vq::security::kOptionJobPasswordEncryption, secrets.password_encryption);
    }
  }
  if (secrets.has_account) {
    out.emplace_back(vq::security::kOptionJobAccountId, secrets.account_id);
  }
  if (secrets.has_user) {
    out.emplace_back(vq::security::kOptionJobAccountingUserId, secrets.accounting_user_id);
  }
  return true;
}

bool PrintPostScript(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                     int input_fd) {
  // A job canceled while its document was converted reaches no device.
  if (!JobGoesOn(job)) return false;
  AppContext* context = ContextOf(papplJobGetPrinter(job));
  std::vector<std::pair<std::string, std::string>> pairs;
  std::string error;
  if (context == nullptr || !JobFilterOptions(*context, job, *options, pairs, error)) {
    papplJobSetMessage(job, "%s", error.c_str());
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "Job refused: %s", error.c_str());
    return false;
  }
  const vq::cups::UniqueOptions job_options = vq::cups::UniqueOptions::Of(pairs);
  const IppChoices choices = ChoicesFromPrintOptions(*options, job);

  DeviceSink sink(device);
  if (sink.stream() == nullptr) {
    papplJobSetMessage(job, "Unable to reach the printer's device.");
    return false;
  }
  // page-ranges, which pstops applies under CUPS: PAPPL gives the first and last page asked for.
  const bool ranged = papplJobGetAttribute(job, "page-ranges") != nullptr;
  vqfilter::PipelineJob pipeline_job;
  pipeline_job.user = papplJobGetUsername(job);
  pipeline_job.title = papplJobGetName(job);
  pipeline_job.num_options = job_options.count();
  pipeline_job.options = job_options.options();
  const std::string ppd_path = context->model.path();
  pipeline_job.ppd_path = ppd_path.c_str();
  pipeline_job.input_fd = input_fd;
  pipeline_job.input_name = papplJobGetFilename(job);
  pipeline_job.copies = choices.copies;
  pipeline_job.collate = choices.collate;
  pipeline_job.first_page = ranged ? static_cast<int>(options->first_page) : 0;
  pipeline_job.last_page = ranged ? static_cast<int>(options->last_page) : 0;
  const vqfilter::FilterOutcome outcome = vqfilter::RunJobPipeline(pipeline_job, sink.stream());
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
