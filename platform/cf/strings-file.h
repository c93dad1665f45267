// Parser of localized-strings files ("key" = "value"; entries). Internal to platform/cf.
#pragma once

#include <string>
#include <string_view>

#include "platform/cf/cf-dictionary.h"

namespace vq::cf {

// Parses the bytes of a .strings file (UTF-8, or UTF-16 with a byte-order mark) into a new
// dictionary of string keys and values. Returns NULL and sets *error (when given) to a
// message with the line number when the text is malformed.
CFDictionaryRef ParseStringsFile(std::string_view bytes, std::string* error);

}  // namespace vq::cf
