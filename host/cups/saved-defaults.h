// Keeping the print settings' job options as a CUPS queue's defaults (what lpoptions edits), for
// the user or, as root, for every user of the machine.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "host/core/command-line.h"

namespace vq::host {

struct DefaultsTarget {
  std::string server;    // HOST[:PORT] (or a local socket path); empty: the client's default
  std::string queue;     // the queue's name
  std::string instance;  // a named instance of the queue; empty: the queue itself
  bool system = false;   // the system-wide defaults instead of the user's
};

// Which of the dialog's PPD options a save decides; the others keep what an earlier save wrote.
struct DefaultsDecision {
  bool fromSavedDefaults = false;  // the dialog started from the target's saved defaults
  std::set<std::string> chosen;    // keywords the command line chose
};

// Makes options the defaults of the target, through the client library's destinations. The
// Security pane's settings of an earlier save are replaced; a PPD option (keyword of the PPD at
// ppdPath) that the save decides (per decision, and always the Security pane's PPD options) is
// written when it differs from the queue's default and left out when not, so that it follows the
// queue; every other default is kept. The user's file ends up readable by its owner only, since
// it holds names and password envelopes. The system-wide file must stay readable by everyone, so
// a save there is refused while options hold a password envelope (names in any letter case).
// Returns true with a line saying what was saved and where in confirmation, or false with a
// one-line message in error.
bool SaveQueueDefaults(const DefaultsTarget& target, const std::vector<KeywordChoice>& options,
                       const std::string& ppdPath, const DefaultsDecision& decision,
                       std::string* confirmation, std::string* error);

}  // namespace vq::host
