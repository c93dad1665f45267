// Reading and appending the destination lines of an lpoptions file.
#include "host/cups/lpoptions-lines.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "owners/cups-options.h"
#include "owners/unique-fd.h"

namespace vq::host {

// Splits destination lines into name, instance and option names while keeping the original text,
// which AppendLpoptionsLines later writes back unchanged. Lines with fewer than two words or
// another keyword are skipped.
std::vector<LpoptionsLine> ReadLpoptionsLines(const std::string& path) {
  std::vector<LpoptionsLine> lines;
  std::ifstream in(path);
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream words(text);
    std::string keyword, destination;
    if (!(words >> keyword >> destination)) continue;
    // The client library takes the keywords without regard to case.
    const bool isDefault = strcasecmp(keyword.c_str(), "Default") == 0;
    if (!isDefault && strcasecmp(keyword.c_str(), "Dest") != 0) continue;
    LpoptionsLine line;
    line.text = text;
    line.isDefault = isDefault;
    const std::size_t slash = destination.find('/');
    // For office/draft the name is office and the instance draft. Without a slash, npos makes
    // substr take the whole word.
    line.name = destination.substr(0, slash);
    if (slash != std::string::npos) line.instance = destination.substr(slash + 1);
    std::string rest;
    // The stream stands just after the destination, so rest holds only the options.
    std::getline(words, rest);
    const auto options = vq::cups::UniqueOptions::Parse(rest.c_str());
    for (int i = 0; i < options.count(); ++i) line.optionNames.emplace_back(options[i].name);
    lines.push_back(line);
  }
  return lines;
}

std::optional<LpoptionsLine> DefaultLine(const std::vector<LpoptionsLine>& lines) {
  std::optional<LpoptionsLine> found;
  for (const LpoptionsLine& line : lines) {
    if (line.isDefault) found = line;  // the last one counts, as for the client library
  }
  return found;
}

bool AppendLpoptionsLines(const std::string& path, const std::vector<LpoptionsLine>& lines) {
  if (lines.empty()) return true;
  // Without O_CREAT the file must already exist, and O_NOFOLLOW makes the open fail when the
  // path's last part is a symbolic link.
  vq::UniqueFd fd(open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return false;
  std::string text;
  for (const LpoptionsLine& line : lines) text += line.text + "\n";
  const bool written =
      write(fd.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // Close stands first so that it runs even after a failed or short write.
  return fd.Close() && written;
}

}  // namespace vq::host
