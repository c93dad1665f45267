// Reader of NIST CAVP response files: blank-line separated records of NAME = VALUE lines.
#include "tests/credentials/cavp-file.h"

#include <fstream>

namespace vq::credentials::testing {
namespace {

std::string Trim(const std::string& text) {
  // Carriage return counts as white space, so in a file with CRLF line ends a blank line still
  // trims to nothing and ends its record.
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::vector<CavpRecord> ReadCavpFile(const std::string& path) {
  std::vector<CavpRecord> records;
  std::ifstream file(path);
  std::string section;
  CavpRecord current;
  auto flush = [&] {
    // A record without fields is dropped, so repeated blank lines or a header after a blank line
    // add nothing.
    if (!current.fields.empty()) records.push_back(std::move(current));
    current = CavpRecord{section, {}};
  };
  std::string line;
  while (std::getline(file, line)) {
    line = Trim(line);
    if (line.empty()) {
      flush();
    } else if (line[0] == '#') {
      continue;
    } else if (line[0] == '[') {
      flush();
      section = line.substr(1, line.size() - 2);
      // The flush above ran with the old section, so the record it started must be given the new
      // one.
      current.section = section;
    } else if (const size_t equals = line.find('='); equals != std::string::npos) {
      current.fields[Trim(line.substr(0, equals))] = Trim(line.substr(equals + 1));
    }
  }
  // The last record may have no blank line after it.
  flush();
  return records;
}

std::string CavpVectorsFolder() {
  return VQ_CAVP_VECTORS_DIR;
}

}  // namespace vq::credentials::testing
