// The user's side of the system answers: the system version that Gestalt reports.
#pragma once

#include <optional>

#include "platform/cf/cf-base.h"

namespace vq::toolkit {

// The version Gestalt('sysv') reports, as 0xMMmb; 0x1040 (10.4.0) until changed.
constexpr SInt32 kDefaultSystemVersion = 0x1040;
// Changes the reported version; nothing makes the query fail as on a system that cannot
// answer it.
void SetSystemVersion(std::optional<SInt32> version);

}  // namespace vq::toolkit
