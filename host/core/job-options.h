// CUPS job options as one string: name=value pairs separated by blanks, each value quoted so
// that cupsParseOptions reads back exactly the text it was given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/core/command-line.h"

namespace vq::host {

// The option name of the job's name, as the printing system passes it.
inline constexpr const char* kJobNameOption = "com.apple.print.JobInfo.PMJobName";

// True for a name cupsParseOptions takes as one option name: not empty, printable ASCII
// without blanks, '=', quotes, backslashes or braces.
bool IsOptionName(std::string_view name);

// The value as it stands when it holds only letters, digits and "-_.:/+@"; otherwise in
// double quotes, with a backslash before every backslash and double quote.
std::string QuoteOptionValue(std::string_view value);

// The options in order as one string. Pairs whose name is not an option name are left out
// and their names appended to dropped (may be null), so that no value can turn into options
// of its own.
std::string FormatJobOptions(const std::vector<KeywordChoice>& options,
                             std::vector<std::string>* dropped);

}  // namespace vq::host
