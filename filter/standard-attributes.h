// The standard IPP job attributes for a held job's PIN, the account a job is charged to and the
// user it is accounted to, taken as the Security pane's settings where the pane gave none.
#pragma once

#include <string>

#include "filter/queue-defaults.h"
#include "security-pane/security-fields.h"

namespace vqfilter {

// Names of the job options CUPS gives the filter for those attributes (from the table of
// credential options, security-pane/security-fields.table).
inline constexpr auto& kOptJobPassword = vq::security::kOptionJobPassword;
inline constexpr auto& kOptJobPasswordEncryption = vq::security::kOptionJobPasswordEncryption;
inline constexpr auto& kOptJobAccountId = vq::security::kOptionJobAccountId;
inline constexpr auto& kOptJobAccountingUserId = vq::security::kOptionJobAccountingUserId;

// Rewrites options (the job's, with the queue's defaults) as the Security pane would have set
// them for each standard attribute whose pane field is absent or empty:
// - job-password: secure print on, print mode Hold, the secure key as the envelope of the PIN
//   under the key material in force (selectors 29, 0);
// - job-account-id: account track on, the section name as hex text;
// - job-accounting-user-id: authentication on, a private user with that name as hex text.
// A value the pane's field could not hold, an empty value, a PIN encrypted other than "none" or a
// PIN without key material stops the job: returns false with the reason in error (output; empty
// when the key-material setting has already said why on standard error). Attributes that the
// pane's own options override are not looked at.
bool ApplyStandardAttributes(HeaderOptions& options, std::string& error);

}  // namespace vqfilter
