// Bytes as hex text, for comparing binary values in the tests' messages and fixtures.
#pragma once

#include <string>

namespace vq::testsupport {

// Upper-case hex text of bytes, two digits per byte.
std::string HexText(const std::string& bytes);

}  // namespace vq::testsupport
