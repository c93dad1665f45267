// Placement tracking and page-frame correction for body lines.
#include "filter/page-frame.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "filter/fixed-format.h"
#include "filter/float-scan.h"

namespace vqfilter {
namespace {

// Short lines make a first-letter scan cheaper than memmem here.
bool Contains(const char* line, std::size_t count, std::string_view word) {
  return std::string_view(line, count).find(word) != std::string_view::npos;
}

// Which trigger words a line may hold, from a few of their letters: uppercase E and P for
// "ESPrs", l and c for "translate" and "scale". Most lines lack them, and this one pass (16
// bytes at a time where SSE2 is available) rules them out before any substring search.
struct TriggerHint {
  bool frame;
  bool placement;
};

TriggerHint HintFor(const char* line, std::size_t count) {
#if defined(__SSE2__)
  __m128i any_e = _mm_setzero_si128(), any_p = any_e, any_l = any_e, any_c = any_e;
  auto scan = [&](const __m128i block) {
    any_e = _mm_or_si128(any_e, _mm_cmpeq_epi8(block, _mm_set1_epi8('E')));
    any_p = _mm_or_si128(any_p, _mm_cmpeq_epi8(block, _mm_set1_epi8('P')));
    any_l = _mm_or_si128(any_l, _mm_cmpeq_epi8(block, _mm_set1_epi8('l')));
    any_c = _mm_or_si128(any_c, _mm_cmpeq_epi8(block, _mm_set1_epi8('c')));
  };
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    scan(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i)));
  }
  if (i < count) {  // the last bytes, padded with zeros
    alignas(16) char tail[16] = {};
    std::memcpy(tail, line + i, count - i);
    scan(_mm_load_si128(reinterpret_cast<const __m128i*>(tail)));
  }
  return {_mm_movemask_epi8(any_e) != 0 && _mm_movemask_epi8(any_p) != 0,
          _mm_movemask_epi8(any_l) != 0 && _mm_movemask_epi8(any_c) != 0};
#else
  const std::string_view text(line, count);
  auto has = [&](char letter) { return text.find(letter) != std::string_view::npos; };
  return {has('E') && has('P'), has('l') && has('c')};
#endif
}

}  // namespace

void PageFrameCorrector::Process(char* line, std::size_t capacity, std::size_t& count) {
  const TriggerHint hint = HintFor(line, count);
  if (hint.placement && Contains(line, count, "translate") && Contains(line, count, "scale")) {
    // A placement line that does not give its scale, or gives 0 or a value that is not
    // finite, leaves the current scale as it is: 1/scale must be a usable inset.
    float values[4];
    if (ScanFloats({line, count}, "%f %f translate %f %f scale", values) >= 3 &&
        std::isfinite(values[2]) && values[2] != 0.0f) {
      scale_ = values[2];
    }
  }

  if (hint.frame && Contains(line, count, "ESPrs") && !Contains(line, count, "Stroke") &&
      !Contains(line, count, "rectstroke")) {
    float values[4];
    // A frame line that does not give all four numbers, or gives one that is not finite, is
    // malformed and passes unchanged.
    if (ScanFloats({line, count}, "%f %f %f %f ESPrs", values) != 4) return;
    float x = values[0], y = values[1], w = values[2], h = values[3];
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) return;
    if (w == 0.0f || h == 0.0f) return;
    const float f = 1.0f / scale_;
    x = x + f;
    y = y + f;
    w = w + (-2.0f * f);
    h = h + (-2.0f * f);
    // "%.2f %.2f %.2f %.2f ESPrs\r\n" of the four.
    char text[4 * (kFixed2MaxLength + 1) + 8];
    char* end = text;
    for (const float value : {x, y, w, h}) {
      end = FormatFixed2(end, value);
      *end++ = ' ';
    }
    constexpr std::string_view kTail = "ESPrs\r\n";
    end = std::copy(kTail.begin(), kTail.end(), end);
    count = std::min(static_cast<std::size_t>(end - text), capacity - 1);
    std::memcpy(line, text, count);
    line[count] = '\0';
  }
}

}  // namespace vqfilter
