// Where the dialog starts when it is given a queue: the PPD as the queue's administrator set it
// up (its defaults and installed options), fetched from the scheduler, and the user's own
// defaults for the queue or one of its instances (lpoptions).
#pragma once

#include <string>
#include <vector>

#include "host/core/command-line.h"
#include "host/core/private-folder.h"

namespace vq::host {

struct QueueStart {
  std::string ppd;                      // the fetched PPD, a file in the private folder
  std::vector<KeywordChoice> defaults;  // the user's defaults, as the client library reads them
};

// Fetches what the dialog starts from for NAME[/INSTANCE] on the server (HOST:PORT, or empty for
// the client library's default server) into folder. False with a message a person can act on
// when the server cannot be reached, the queue is unknown or has no PPD.
bool FetchQueueStart(const std::string& server, const std::string& queue, const std::string& folder,
                     QueueStart* start, std::string* error);

}  // namespace vq::host
