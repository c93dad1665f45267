// The user's defaults for a queue (the options of its lpoptions lines) sorted into what the
// dialog starts from: its own settings (paper, collation, two-sided printing, paper source)
// where the command line leaves them open, the driver's settings for the print-settings ticket,
// and a note for each default that the queue's PPD cannot take.
#pragma once

#include <string>
#include <vector>

#include "host/core/command-line.h"
#include "host/dialog/ppd-lookup.h"

namespace vq::host {

struct SortedDefaults {
  std::vector<KeywordChoice> settings;  // PPD options and the driver's own keys, for the ticket
  std::vector<std::string> notes;       // defaults left out, each with the reason
};

// Sorts the defaults against the open PPD. Standard settings the command line gives win over
// the defaults and are kept in options; the others are filled in from the defaults. Options that
// are neither the PPD's nor the driver's (the queue's description, other programs' options)
// are not the dialog's business and are passed over silently.
SortedDefaults SortUserDefaults(const PpdLookup& ppd, const std::vector<KeywordChoice>& defaults,
                                DialogOptions* options);

}  // namespace vq::host
