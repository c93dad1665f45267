// A printer's secure-print policy: whether a job that arrives without a job-password prints as
// sent ("job", the default) or waits at the server for its owner's PIN ("ask"), and how long such
// a job may wait. Kept as NAME.policy beside the printer's units file.
#pragma once

#include <optional>
#include <string>

namespace vqapp {

struct AppContext;

enum class SecurePrint { kJob, kAsk };

struct SecurePrintPolicy {
  SecurePrint secure_print = SecurePrint::kJob;
  long wait_seconds = 24 * 60 * 60;  // a waiting job still unreleased after this is canceled

  bool operator==(const SecurePrintPolicy&) const = default;
};

const char* SecurePrintKeyword(SecurePrint value);
// The keyword's value; nothing for another word.
std::optional<SecurePrint> ParseSecurePrint(const std::string& keyword);
// A time as seconds ("90"), or with a unit: "90s", "15m", "24h", "2d"; nothing when it is not a
// time of at least one second.
std::optional<long> ParseWaitTime(const std::string& text);

// The policy of the printer named printer_name (the default when none is kept).
SecurePrintPolicy PolicyOf(const AppContext& context, const std::string& printer_name);
// Keeps policy for the printer; false when it cannot be written.
bool SavePolicy(const AppContext& context, const std::string& printer_name,
                const SecurePrintPolicy& policy);
// The policy as the policy sub-command shows it, one NAME=VALUE a line.
std::string DescribePolicy(const SecurePrintPolicy& policy);

}  // namespace vqapp
