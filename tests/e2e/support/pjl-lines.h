// Reading the PJL header of a printer stream in the whole-program tests.
#pragma once

#include <optional>
#include <string>

namespace vq::e2e {

// The value of the stream's last line that starts with prefix ("@PJL SET HOLDKEY2 = "), without
// the line's enclosing double quotes; nothing when the stream has no such line.
inline std::optional<std::string> PjlLineValue(const std::string& stream,
                                               const std::string& prefix) {
  std::size_t at = stream.rfind("\n" + prefix);
  if (at == std::string::npos) return std::nullopt;
  at += 1 + prefix.size();
  std::string value = stream.substr(at, stream.find('\n', at) - at);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace vq::e2e
