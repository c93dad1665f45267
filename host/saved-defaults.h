// Keeping the print settings' job options as a CUPS queue's defaults (what lpoptions edits), for
// the user or, as root, for every user of the machine.
#pragma once

#include <string>
#include <vector>

#include "host/command-line.h"

namespace vq::host {

struct DefaultsTarget {
  std::string server;    // HOST[:PORT] (or a local socket path); empty: the client's default
  std::string queue;     // the queue's name
  std::string instance;  // a named instance of the queue; empty: the queue itself
  bool system = false;   // the system-wide defaults instead of the user's
};

// Makes options the defaults of the target, through the client library's destinations: the
// driver's options of an earlier save (the PPD's option keywords and the Security pane's
// settings) are replaced, every other default of the user is kept. The user's file ends up
// readable by its owner only, since it holds names and password envelopes. The system-wide file
// must stay readable by everyone, so a save there is refused while options hold a password
// envelope. Returns false with a one-line message in error.
bool SaveQueueDefaults(const DefaultsTarget& target, const std::vector<KeywordChoice>& options,
                       const std::string& ppdPath, std::string* error);

}  // namespace vq::host
