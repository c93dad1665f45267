// Placement tracking and page-frame correction for body lines.
#include "filter/page-frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vqfilter {
namespace {

bool Contains(const char* line, std::size_t count, const char* word) {
  return memmem(line, count, word, std::strlen(word)) != nullptr;
}

}  // namespace

void PageFrameCorrector::Process(char* line, std::size_t capacity, std::size_t& count) {
  // Every trigger word contains an 's'; most lines have none and are passed at once.
  if (std::memchr(line, 's', count) == nullptr) return;

  if (Contains(line, count, "translate") && Contains(line, count, "scale")) {
    float tx = 0, ty = 0, sx = 0, sy = 0;
    // A placement line that does not give its scale, or gives 0 or a value that is not
    // finite, leaves the current scale as it is: 1/scale must be a usable inset.
    if (std::sscanf(line, "%f %f translate %f %f scale", &tx, &ty, &sx, &sy) >= 3 &&
        std::isfinite(sx) && sx != 0.0f) {
      scale_ = sx;
    }
  }

  if (Contains(line, count, "ESPrs") && !Contains(line, count, "Stroke") &&
      !Contains(line, count, "rectstroke")) {
    float x = 0, y = 0, w = 0, h = 0;
    // A frame line that does not give all four numbers, or gives one that is not finite, is
    // malformed and passes unchanged.
    if (std::sscanf(line, "%f %f %f %f ESPrs", &x, &y, &w, &h) != 4) return;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) return;
    if (w == 0.0f || h == 0.0f) return;
    const float f = 1.0f / scale_;
    x = x + f;
    y = y + f;
    w = w + (-2.0f * f);
    h = h + (-2.0f * f);
    const int written =
        std::snprintf(line, capacity, "%.2f %.2f %.2f %.2f ESPrs\r\n", static_cast<double>(x),
                      static_cast<double>(y), static_cast<double>(w), static_cast<double>(h));
    if (written > 0) count = std::min(static_cast<std::size_t>(written), capacity - 1);
  }
}

}  // namespace vqfilter
