// The search for the words that make a body line one the page-frame corrector may change.
#pragma once

#include <cstddef>

namespace vqfilter {

// Where the first of the words "ESPrs" and "translate" begins that lies wholly in the size
// bytes at data; size when there is none. A line holding neither is left as it is by
// PageFrameCorrector::Process and does not change its scale, so such lines may bypass it.
std::size_t FindKeyWord(const char* data, std::size_t size);

}  // namespace vqfilter
