// What vqdialog tells about itself: every option it takes and every command, as the usage text
// and as JSON (--help --json), and its version (--version).
#pragma once

#include <string>
#include <vector>

#include "host/core/command-line.h"

namespace vq::host {

struct OptionHelp {
  const char* option;   // "--queue"
  const char* value;    // "NAME[/INSTANCE]", or "" for a switch
  const char* meaning;  // one line
};

// Every option of the command line, in the order the usage text lists them.
const std::vector<OptionHelp>& OptionHelpTable();

// The usage text followed by one line per option.
std::string HelpText();
// {"usage": TEXT, "options": [{"option", "value", "meaning"}], "commands": [NAME, ...]}.
std::string HelpJson();
// "vqdialog VERSION", or {"program": "vqdialog", "version": VERSION} with json.
std::string VersionText(bool json);
// The job options as one JSON object {NAME: VALUE, ...} in their order.
std::string JobOptionsJson(const std::vector<KeywordChoice>& options);

}  // namespace vq::host
