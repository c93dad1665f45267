// The job options that carry credentials (the Security pane's names and envelopes, the standard
// attributes for a PIN, an account and an accounting user). The scheduler keeps them from other
// users only under their exact names, so the filter takes them under those names alone.
#pragma once

#include <cups/cups.h>

namespace vqfilter {

// An option name that is a credential option's in another letter case.
struct MiscasedName {
  const char* given = nullptr;  // as the job gives it (JOB-PASSWORD)
  const char* exact = nullptr;  // the credential option's own name (job-password)
};

// The first option whose name is a credential option's in another letter case; both members
// null when there is none.
MiscasedName CredentialNameInAnotherCase(int num_options, const cups_option_t* options);

}  // namespace vqfilter
