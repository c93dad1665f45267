// Reader of NIST CAVP response files (.rsp): records of NAME = VALUE lines under [SECTION]
// headers, as the published SHA-256 and AES-CBC test vectors come.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vq::credentials::testing {

struct CavpRecord {
  std::string section;                        // the last [..] header before the record
  std::map<std::string, std::string> fields;  // NAME = VALUE lines of the record
};

// The records of the file at path, in order; empty when the file cannot be read.
std::vector<CavpRecord> ReadCavpFile(const std::string& path);

// Folder of the published vector files (hashes/, ciphers/), found when the tests were configured.
std::string CavpVectorsFolder();

}  // namespace vq::credentials::testing
