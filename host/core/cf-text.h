// Conversions between the platform's strings and the host's UTF-8 text.
#pragma once

#include <string>

#include "platform/cf/cf-base.h"
#include "platform/cf/scoped-cf.h"

namespace vq::host {

// The string as UTF-8; empty for a null string.
std::string Utf8(CFStringRef text);
// A new string from UTF-8 text; null when the bytes are not valid UTF-8.
ScopedCF<CFStringRef> MakeString(const std::string& text);

}  // namespace vq::host
