// Comparing, searching and normalising strings; case folding and normalisation use ICU.
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include "platform/cf/cf-string-object-internal.h"

using vq::cf::TextOf;

namespace {

// The text prepared for comparing under options: case-folded and/or decomposed.
std::u16string Prepare(std::u16string_view text, CFOptionFlags options) {
  icu::UnicodeString unicode(false, text.data(), static_cast<int32_t>(text.size()));
  if (options & kCFCompareNonliteral) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_SUCCESS(status)) {
      icu::UnicodeString normalized = nfd->normalize(unicode, status);
      if (U_SUCCESS(status)) unicode = normalized;
    }
  }
  if (options & kCFCompareCaseInsensitive) unicode.foldCase(U_FOLD_CASE_DEFAULT);
  return std::u16string(unicode.getBuffer(), static_cast<size_t>(unicode.length()));
}

bool IsDigit(char16_t c) {
  return c >= '0' && c <= '9';
}

// Compares UTF-16 units, runs of decimal digits by value when numerically is set.
CFComparisonResult CompareUnits(std::u16string_view a, std::u16string_view b, bool numerically) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (numerically && IsDigit(a[i]) && IsDigit(b[j])) {
      while (i < a.size() && a[i] == '0') ++i;
      while (j < b.size() && b[j] == '0') ++j;
      size_t end_a = i;
      size_t end_b = j;
      while (end_a < a.size() && IsDigit(a[end_a])) ++end_a;
      while (end_b < b.size() && IsDigit(b[end_b])) ++end_b;
      if (end_a - i != end_b - j) {
        return end_a - i < end_b - j ? kCFCompareLessThan : kCFCompareGreaterThan;
      }
      const int order = a.substr(i, end_a - i).compare(b.substr(j, end_b - j));
      if (order != 0) return order < 0 ? kCFCompareLessThan : kCFCompareGreaterThan;
      i = end_a;
      j = end_b;
      continue;
    }
    if (a[i] != b[j]) return a[i] < b[j] ? kCFCompareLessThan : kCFCompareGreaterThan;
    ++i;
    ++j;
  }
  if (i == a.size() && j == b.size()) return kCFCompareEqualTo;
  return i == a.size() ? kCFCompareLessThan : kCFCompareGreaterThan;
}

}  // namespace

CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFOptionFlags options) {
  return CFStringCompareWithOptions(a, b, CFRangeMake(0, CFStringGetLength(a)), options);
}

CFComparisonResult CFStringCompareWithOptions(CFStringRef a, CFStringRef b, CFRange rangeOfA,
                                              CFOptionFlags options) {
  std::u16string_view left = TextOf(a);
  if (rangeOfA.location < 0 || rangeOfA.length < 0 ||
      static_cast<size_t>(rangeOfA.location + rangeOfA.length) > left.size()) {
    return kCFCompareLessThan;
  }
  left = left.substr(static_cast<size_t>(rangeOfA.location), static_cast<size_t>(rangeOfA.length));
  const std::u16string prepared_a = Prepare(left, options);
  const std::u16string prepared_b = Prepare(TextOf(b), options);
  return CompareUnits(prepared_a, prepared_b, (options & kCFCompareNumerically) != 0);
}

CFRange CFStringFind(CFStringRef text, CFStringRef toFind, CFOptionFlags options) {
  // Case folding can change lengths, so case-insensitive search compares unit by unit with
  // simple (one-to-one) folding, which keeps indexes of the original text.
  std::u16string_view haystack = TextOf(text);
  std::u16string_view needle = TextOf(toFind);
  const CFRange none = CFRangeMake(kCFNotFound, 0);
  if (needle.empty() || needle.size() > haystack.size()) return none;
  const bool fold = (options & kCFCompareCaseInsensitive) != 0;
  auto matches_at = [&](size_t at) {
    for (size_t k = 0; k < needle.size(); ++k) {
      char16_t x = haystack[at + k];
      char16_t y = needle[k];
      if (fold) {
        x = static_cast<char16_t>(u_foldCase(x, U_FOLD_CASE_DEFAULT));
        y = static_cast<char16_t>(u_foldCase(y, U_FOLD_CASE_DEFAULT));
      }
      if (x != y) return false;
    }
    return true;
  };
  const size_t last = haystack.size() - needle.size();
  const bool backwards = (options & kCFCompareBackwards) != 0;
  const bool anchored = (options & kCFCompareAnchored) != 0;
  if (anchored) {
    const size_t at = backwards ? last : 0;
    return matches_at(at)
               ? CFRangeMake(static_cast<CFIndex>(at), static_cast<CFIndex>(needle.size()))
               : none;
  }
  for (size_t n = 0; n <= last; ++n) {
    const size_t at = backwards ? last - n : n;
    if (matches_at(at)) {
      return CFRangeMake(static_cast<CFIndex>(at), static_cast<CFIndex>(needle.size()));
    }
  }
  return none;
}

Boolean CFStringHasPrefix(CFStringRef text, CFStringRef prefix) {
  return TextOf(text).starts_with(TextOf(prefix));
}

Boolean CFStringHasSuffix(CFStringRef text, CFStringRef suffix) {
  return TextOf(text).ends_with(TextOf(suffix));
}

void CFStringNormalize(CFMutableStringRef text, CFStringNormalizationForm form) {
  std::u16string* target = vq::cf::MutableTextOf(text);
  if (target == nullptr) return;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = nullptr;
  switch (form) {
    case kCFStringNormalizationFormD:
      normalizer = icu::Normalizer2::getNFDInstance(status);
      break;
    case kCFStringNormalizationFormKD:
      normalizer = icu::Normalizer2::getNFKDInstance(status);
      break;
    case kCFStringNormalizationFormC:
      normalizer = icu::Normalizer2::getNFCInstance(status);
      break;
    case kCFStringNormalizationFormKC:
      normalizer = icu::Normalizer2::getNFKCInstance(status);
      break;
  }
  if (normalizer == nullptr || U_FAILURE(status)) return;
  const icu::UnicodeString source(false, target->data(), static_cast<int32_t>(target->size()));
  const icu::UnicodeString result = normalizer->normalize(source, status);
  if (U_FAILURE(status)) return;
  target->assign(result.getBuffer(), static_cast<size_t>(result.length()));
}
