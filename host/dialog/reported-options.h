// The job options of the dialog's print settings as the commands hand them on: the settings
// whose names cannot be option names are left out, each reported on standard error.
#pragma once

#include <string>
#include <vector>

#include "host/core/command-line.h"
#include "host/dialog/print-dialog.h"

namespace vq::host {

// The job options in order, without the settings that are not option names.
std::vector<KeywordChoice> ReportedJobOptions(const PrintDialog& dialog, const std::string& title);

}  // namespace vq::host
