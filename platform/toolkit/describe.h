// The user's side: a window described as text (one line per control, indented by embedding)
// or as JSON, with every control's kind, ID, title, value and range, enabled state (effective,
// through the enclosing controls, and its own flag), visibility, bounds and menu items.
// Password fields show one "*" per character instead of their text.
#pragma once

#include <string>

#include "platform/toolkit/toolkit-types.h"

namespace vq::toolkit {

std::string DescribeWindow(WindowRef window);
std::string DescribeWindowJson(WindowRef window);

}  // namespace vq::toolkit
