// The key-word search, many starting places at a time.
//
// Both words have an 's' as their fifth letter ("ESPrs", "transl..."), so a place is a
// candidate when it holds 'E' or 't' and the place four further holds 's'. Few places of
// PostScript pass that, and those are then compared whole. With vector instructions one
// comparison tests 16 places (SSE2, always there on x86-64) or 32 (AVX2, used when the
// processor has it).
#include "filter/key-word-search.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <string_view>

namespace vqfilter {
namespace {

constexpr std::string_view kFrameWord = "ESPrs";
constexpr std::string_view kPlacementWord = "translate";
// The letter both words share, and where.
constexpr std::size_t kSharedAt = 4;
constexpr char kShared = 's';
static_assert(kFrameWord[kSharedAt] == kShared && kPlacementWord[kSharedAt] == kShared);

bool KeyWordAt(const char* data, std::size_t size, std::size_t at) {
  const std::string_view rest(data + at, size - at);
  return rest.starts_with(kFrameWord) || rest.starts_with(kPlacementWord);
}

// Checks the candidate places i + (each bit set in candidates); the first key word's place,
// or size.
std::size_t CheckCandidates(const char* data, std::size_t size, std::size_t i,
                            unsigned candidates) {
  for (; candidates != 0; candidates &= candidates - 1) {
    const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(candidates));
    if (KeyWordAt(data, size, at)) return at;
  }
  return size;
}

#if defined(__SSE2__)
// Searches from *i while a whole block of places can be tested; *i is then where it stopped.
std::size_t SearchSSE2(const char* data, std::size_t size, std::size_t* i) {
  const __m128i frame_first = _mm_set1_epi8(kFrameWord.front());
  const __m128i placement_first = _mm_set1_epi8(kPlacementWord.front());
  const __m128i shared = _mm_set1_epi8(kShared);
  for (; *i + 16 + kSharedAt <= size; *i += 16) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + *i));
    const __m128i fifth = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + *i + kSharedAt));
    const __m128i starts =
        _mm_or_si128(_mm_cmpeq_epi8(first, frame_first), _mm_cmpeq_epi8(first, placement_first));
    const auto candidates = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(starts, _mm_cmpeq_epi8(fifth, shared))));
    if (candidates != 0) {
      if (const std::size_t at = CheckCandidates(data, size, *i, candidates); at != size) {
        return at;
      }
    }
  }
  return size;
}
#endif

#if defined(__x86_64__)
// SearchSSE2 with 32 places at a time. (No helpers inside: a lambda would not be compiled for
// AVX2.)
__attribute__((target("avx2"))) std::size_t SearchAVX2(const char* data, std::size_t size,
                                                       std::size_t* i) {
  const __m256i frame_first = _mm256_set1_epi8(kFrameWord.front());
  const __m256i placement_first = _mm256_set1_epi8(kPlacementWord.front());
  const __m256i shared = _mm256_set1_epi8(kShared);
  for (; *i + 32 + kSharedAt <= size; *i += 32) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + *i));
    const __m256i fifth =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + *i + kSharedAt));
    const __m256i starts = _mm256_or_si256(_mm256_cmpeq_epi8(first, frame_first),
                                           _mm256_cmpeq_epi8(first, placement_first));
    const auto candidates = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_and_si256(starts, _mm256_cmpeq_epi8(fifth, shared))));
    if (candidates != 0) {
      if (const std::size_t at = CheckCandidates(data, size, *i, candidates); at != size) {
        return at;
      }
    }
  }
  return size;
}
#endif

}  // namespace

std::size_t FindKeyWord(const char* data, std::size_t size) {
  std::size_t i = 0;
#if defined(__x86_64__)
  static const bool has_avx2 = __builtin_cpu_supports("avx2");
  if (has_avx2) {
    if (const std::size_t at = SearchAVX2(data, size, &i); at != size) return at;
  }
#endif
#if defined(__SSE2__)
  if (const std::size_t at = SearchSSE2(data, size, &i); at != size) return at;
  // The last places, one at a time: fewer than a block.
  for (; i + kFrameWord.size() <= size; ++i) {
    if ((data[i] == kFrameWord.front() || data[i] == kPlacementWord.front()) &&
        KeyWordAt(data, size, i)) {
      return i;
    }
  }
  return size;
#else
  const auto find = [&](std::string_view word) {
    const void* at = memmem(data, size, word.data(), word.size());
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - data) : size;
  };
  return std::min(find(kFrameWord), find(kPlacementWord));
#endif
}

}  // namespace vqfilter
