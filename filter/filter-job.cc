// One job through the filter's core, from the job's options and input to the printer's stream.
#include "filter/filter-job.h"

#include <cups/ppd.h>

#include <cstring>

#include "filter/credential-names.h"
#include "filter/job-stream.h"
#include "filter/pjl-header.h"
#include "filter/queue-defaults.h"
#include "filter/secure-key-check.h"
#include "filter/standard-attributes.h"
#include "owners/cups-owners.h"

namespace vqfilter {

FilterOutcome RunFilterJob(const FilterJob& job, std::FILE* out) {
  FilterOutcome outcome;
  // The scheduler hides a credential from other users only under its exact name; one sent under
  // another letter case has been shown to them, so it is not used.
  const MiscasedName miscased = CredentialNameInAnotherCase(job.num_options, job.options);
  if (miscased.given != nullptr) {
    outcome.status = FilterStatus::kRefused;
    outcome.message = std::string("the job option ") + miscased.given +
                      " is a credential option in another letter case; it is taken only as " +
                      miscased.exact;
    return outcome;
  }
  // An unset PPD is a PPD that cannot be opened; its name in the message is then empty.
  const vq::cups::UniquePpdFile ppd(job.ppd_path ? ppdOpenFile(job.ppd_path) : nullptr);
  if (!ppd) {
    outcome.status = FilterStatus::kNoPpd;
    outcome.message = std::string("ppeOpenFile(") + (job.ppd_path ? job.ppd_path : "") + ")";
    return outcome;
  }
  ppdMarkDefaults(ppd.get());
  cupsMarkOptions(ppd.get(), job.num_options, job.options);
  HeaderOptions header_options = WithQueueDefaults(job.num_options, job.options, ppd.get());
  // A job meant to be held, charged or authenticated that cannot be is not printed at all.
  if (std::string error; !ApplyStandardAttributes(header_options, error)) {
    outcome.status = FilterStatus::kRefused;
    outcome.message = std::move(error);
    return outcome;
  }
  // A job to be held behind a job key that has none would wait at the printer for anyone.
  if (std::string problem = SecureKeyProblem(header_options.count(), header_options.options());
      !problem.empty()) {
    outcome.status = FilterStatus::kRefused;
    outcome.message = std::move(problem);
    return outcome;
  }

  const JobIdentity identity{job.user ? job.user : "", job.title ? job.title : ""};
  JobInput input(job.input_head, job.input_fd);
  const StreamResult result = StreamJob(input, out, [&](std::FILE* header_out) {
    WritePJLHeader(header_options.count(), header_options.options(), identity, header_out);
  });
  std::fflush(out);
  if (result == StreamResult::kReadError) {
    outcome.status = FilterStatus::kReadError;
    outcome.message = std::string("unable to read print file ") + job.input_name + ": " +
                      std::strerror(input.error());
  } else if (result == StreamResult::kEmptyInput) {
    outcome.status = FilterStatus::kEmpty;
    outcome.message = "Empty print file!";
  }
  return outcome;
}

}  // namespace vqfilter
