// Unicode normalisation of UTF-8 texts to the composed form (NFC) for PJL names.
#pragma once

#include <optional>
#include <string>

namespace vqfilter {

// Returns the NFC form of a zero-terminated UTF-8 text, or nothing for a null pointer or for
// bytes that are not valid UTF-8.
std::optional<std::string> VQUTF8Normalize(const char* text);

}  // namespace vqfilter
