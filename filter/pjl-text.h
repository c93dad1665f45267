// Writing values inside PJL double quotes so that no value can end the string or the command.
#pragma once

#include <cstdio>
#include <string_view>

namespace vqfilter {

// Writes text for use between PJL double quotes: control bytes other than tab (0x00-0x1F,
// 0x7F) are dropped, a double quote becomes an apostrophe, everything else (UTF-8 included)
// passes unchanged. A line feed in a job title could otherwise start a forged PJL command.
void WritePJLQuotedText(std::FILE* out, std::string_view text);

// Writes `prefix"text"` and LF, with text made safe as above.
void WritePJLQuotedLine(std::FILE* out, const char* prefix, std::string_view text);

}  // namespace vqfilter
