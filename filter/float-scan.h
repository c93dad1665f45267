// Reading numbers from a line the way the C library's scanf reads them with %f conversions,
// without its stdio machinery: the filter's page-frame lines have always been read that way,
// and the exact set of lines it accepts, with the exact values, is part of its output.
#pragma once

#include <string_view>

namespace vqfilter {

// Reads text as sscanf(text, format, &values[0], &values[1], ...) does in the C locale, for a
// format made only of %f conversions, white space (any run of white space in text, or none)
// and other characters (each must match itself). The text ends at its first zero byte, if any.
// Returns the number of values stored (at most the number of %f in format), or -1 when the
// text ended before the first conversion, as sscanf does.
int ScanFloats(std::string_view text, std::string_view format, float* values);

}  // namespace vqfilter
