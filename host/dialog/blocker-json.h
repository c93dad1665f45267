// The members a disabled choice carries in the dialog's JSON (vqdialog --json show and the web
// dialog's state): "reason", the text a user reads, and "blocked_by", the option and choice that
// rule it out ({"keyword", "choice", "installed"}) or null when its pane noted none.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>

#include "host/dialog/choice-blocker.h"

namespace vq::host {

void AddDisabledMembers(const std::optional<ChoiceBlocker>& blocker, nlohmann::ordered_json* entry);

}  // namespace vq::host
