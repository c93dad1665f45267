// JSON string literals for vqdialog's --json output.
#pragma once

#include <string>
#include <string_view>

namespace vq::host {

// The UTF-8 text as a JSON string literal, quotes included; control characters, quotes and
// backslashes are escaped, other bytes pass unchanged.
std::string JsonQuote(std::string_view text);

}  // namespace vq::host
