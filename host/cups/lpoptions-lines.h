// The Dest and Default lines of an lpoptions file, read so that a save through the client
// library can keep the lines of destinations that the library does not list (queues of other
// servers) and the user's own choice of default destination.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vq::host {

// One destination line: "Dest NAME[/INSTANCE] options" or "Default NAME[/INSTANCE] options".
struct LpoptionsLine {
  std::string text;  // the line as written, without its line end
  std::string name;
  std::string instance;  // empty for the queue itself
  bool isDefault = false;
  std::vector<std::string> optionNames;  // the names of the options the line gives
};

// The destination lines of the file in order; empty when it cannot be read. Other lines
// (comments, blank lines) are not returned.
std::vector<LpoptionsLine> ReadLpoptionsLines(const std::string& path);

// The line that names the default destination, if any.
std::optional<LpoptionsLine> DefaultLine(const std::vector<LpoptionsLine>& lines);

// Appends the lines' texts to the file, each with a line end. False when it cannot be written.
bool AppendLpoptionsLines(const std::string& path, const std::vector<LpoptionsLine>& lines);

}  // namespace vq::host
