// The one correction the filter makes to the PostScript body: page-frame rectangles drawn by
// the ESPrs procedure are moved inward by one device unit of the current page placement.
#pragma once

#include <cstddef>

namespace vqfilter {

// Tracks the placement scale across the body and rewrites page-frame lines in place. A line
// that holds neither "ESPrs" nor "translate" is left as it is and does not change the scale
// (FindKeyWord in key-word-search.h finds these words).
class PageFrameCorrector {
 public:
  // Looks at one body line (count bytes, zero byte after them, capacity bytes of buffer) and
  // rewrites it when it draws a page frame; count is updated to the line's new length.
  void Process(char* line, std::size_t capacity, std::size_t& count);

  float scale() const { return scale_; }

 private:
  // Horizontal scale factor of the most recent placement line.
  float scale_ = 1.0f;
};

}  // namespace vqfilter
