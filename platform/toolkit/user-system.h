// The user's side of the system answers: the system version that Gestalt reports, the beeps
// sounded, and the system script.
#pragma once

#include <optional>
#include <vector>

#include "platform/cf/cf-base.h"
#include "platform/vq-api.h"

namespace vq::toolkit {

// The version Gestalt('sysv') reports, as 0xMMmb; 0x1040 (10.4.0) until changed.
constexpr SInt32 kDefaultSystemVersion = 0x1040;
// Changes the reported version; nothing makes the query fail as on a system that cannot
// answer it.
void SetSystemVersion(std::optional<SInt32> version);

// The duration of every SysBeep since the last ClearBeeps, oldest first.
VQ_API const std::vector<SInt16>& Beeps();
VQ_API void ClearBeeps();

// The system script (0 Roman, 1 Japanese) is set with VQSetSystemScript
// (platform/cf/system-script.h); edit fields and the clipboard's 8-bit text follow it.

}  // namespace vq::toolkit
