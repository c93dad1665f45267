// Writing a disabled choice's reason and blocker as JSON members.
#include "host/dialog/blocker-json.h"

namespace vq::host {

void AddDisabledMembers(const std::optional<ChoiceBlocker>& blocker,
                        nlohmann::ordered_json* entry) {
  (*entry)["reason"] = blocker ? blocker->reason : std::string(kUnnotedReason);
  (*entry)["blocked_by"] = nullptr;
  if (blocker) {
    (*entry)["blocked_by"] = {{"keyword", blocker->keyword},
                              {"choice", blocker->choice},
                              {"installed", blocker->installed}};
  }
}

}  // namespace vq::host
