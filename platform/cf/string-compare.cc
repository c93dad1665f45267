// Comparing, searching and normalising strings; case folding and normalisation of text that is
// not plain ASCII use ICU (ASCII text is its own normal form and folds A-Z alone).
#include "platform/cf/cf-string-object-internal.h"
#include "platform/cf/icu-functions-internal.h"

using vq::cf::Icu;
using vq::cf::IcuFunctions;
using vq::cf::TextOf;

namespace {

// Compares, searches and normalises strings as sequences of UTF-16 units. A comparison cuts the
// requested range out of the first string, has Prepare build decomposed or folded copies of both
// sides, and lets CompareUnits order those copies. A search works on the original text instead,
// folding one unit at a time, so the range it returns fits the caller's string. Normalising goes
// through Normalize, which replaces the text only when ICU succeeds. ASCII text takes a short path
// that doesn't ask for ICU.
bool IsAscii(std::u16string_view text) {
  for (char16_t unit : text)
    if (unit >= 0x80) return false;
  return true;
}

// The case folding of one UTF-16 unit on its own (simple folding, default mappings).
char16_t FoldUnit(char16_t unit) {
  // Full folding in Prepare may lengthen text, but this mapping is one unit to one unit: U+00DF
  // stays as it is here, while Prepare turns it into "ss". Half of a surrogate pair folds to
  // itself. Without ICU a non-ASCII unit is returned unchanged.
  if (unit < 0x80) return unit >= 'A' && unit <= 'Z' ? static_cast<char16_t>(unit + 32) : unit;
  const IcuFunctions* icu = Icu();
  return icu ? static_cast<char16_t>(icu->foldCase(unit, U_FOLD_CASE_DEFAULT)) : unit;
}

// Runs an ICU function that writes UTF-16 (capacity first, then again with the length it asked
// for); false when it fails.
template <typename Write>
bool WriteUnits(std::u16string* out, size_t guess, Write write) {
  UErrorCode status = U_ZERO_ERROR;
  out->resize(guess);
  // When the buffer is too small, ICU returns the length it needs along with the overflow status,
  // so the second call has enough room.
  int32_t length =
      write(reinterpret_cast<UChar*>(out->data()), static_cast<int32_t>(out->size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out->resize(static_cast<size_t>(length));
    // ICU functions do nothing when they are entered with a failed status, so without this reset
    // the second call would write nothing.
    status = U_ZERO_ERROR;
    length =
        write(reinterpret_cast<UChar*>(out->data()), static_cast<int32_t>(out->size()), &status);
  }
  if (U_FAILURE(status)) return false;
  // The buffer was sized by a guess; this drops the unused tail, which would otherwise count as
  // text.
  out->resize(static_cast<size_t>(length));
  return true;
}

// text in the normal form of normalizer; false (text unchanged) when ICU fails.
bool Normalize(const UNormalizer2* normalizer, std::u16string* text) {
  // Callers get normalizer from ICU, so the table is known to be present here and isn't checked
  // again.
  const IcuFunctions* icu = Icu();
  const std::u16string source = *text;
  std::u16string result;
  // The guess of twice the source plus one lets most text finish in one call: 5 units get room for
  // 11.
  if (!WriteUnits(&result, source.size() * 2 + 1, [&](UChar* out, int32_t size, UErrorCode* s) {
        return icu->normalize(normalizer, reinterpret_cast<const UChar*>(source.data()),
                              static_cast<int32_t>(source.size()), out, size, s);
      }))
    return false;
  *text = std::move(result);
  return true;
}

// The text prepared for comparing under options: case-folded and/or decomposed.
std::u16string Prepare(std::u16string_view text, CFOptionFlags options) {
  std::u16string prepared(text);
  const IcuFunctions* icu = IsAscii(prepared) ? nullptr : Icu();
  // Decomposing comes before folding, so that a precomposed letter and the same letter with a
  // separate accent end up as the same units. If it fails, the text goes on undecomposed.
  if ((options & kCFCompareNonliteral) && icu != nullptr) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfd = icu->nfd(&status);
    if (U_SUCCESS(status)) Normalize(nfd, &prepared);
  }
  if (options & kCFCompareCaseInsensitive) {
    // Asked again because decomposing can leave pure ASCII: the Kelvin sign U+212A becomes a plain
    // K, which the cheap loop then folds to k.
    if (IsAscii(prepared)) {
      for (char16_t& unit : prepared) unit = FoldUnit(unit);
    } else if (icu != nullptr) {
      const std::u16string source = prepared;
      std::u16string folded;
      // Full folding can grow the text, as when a sharp s becomes "ss"; the 8 spare units usually
      // save a second call.
      if (WriteUnits(&folded, source.size() + 8, [&](UChar* out, int32_t size, UErrorCode* s) {
            return icu->strFoldCase(out, size, reinterpret_cast<const UChar*>(source.data()),
                                    static_cast<int32_t>(source.size()), U_FOLD_CASE_DEFAULT, s);
          }))
        prepared = std::move(folded);
    }
  }
  return prepared;
}

bool IsDigit(char16_t c) {
  return c >= '0' && c <= '9';
}

// Compares UTF-16 units, runs of decimal digits by value when numerically is set.
CFComparisonResult CompareUnits(std::u16string_view a, std::u16string_view b, bool numerically) {
  // The two positions move separately, because skipped leading zeros can make equal numbers differ
  // in length.
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    // Digits count as numbers only where both sides have one at the same point; otherwise the
    // units are compared as they are.
    if (numerically && IsDigit(a[i]) && IsDigit(b[j])) {
      while (i < a.size() && a[i] == '0') ++i;
      while (j < b.size() && b[j] == '0') ++j;
      size_t end_a = i;
      size_t end_b = j;
      while (end_a < a.size() && IsDigit(a[end_a])) ++end_a;
      while (end_b < b.size() && IsDigit(b[end_b])) ++end_b;
      // With leading zeros gone, the longer run is the larger number, so no value is computed and
      // none can overflow: in "file10" against "file9", 2 digits beat 1. "007" and "7" come out
      // equal, and so do "0" and "00", whose runs are both empty.
      if (end_a - i != end_b - j) {
        return end_a - i < end_b - j ? kCFCompareLessThan : kCFCompareGreaterThan;
      }
      const int order = a.substr(i, end_a - i).compare(b.substr(j, end_b - j));
      if (order != 0) return order < 0 ? kCFCompareLessThan : kCFCompareGreaterThan;
      i = end_a;
      j = end_b;
      continue;
    }
    // The order is by unit value, not by code point or language: U+1F600 starts with 0xD83D and so
    // sorts before U+FF21.
    if (a[i] != b[j]) return a[i] < b[j] ? kCFCompareLessThan : kCFCompareGreaterThan;
    ++i;
    ++j;
  }
  // One text is used up. If both are, they are equal; otherwise the shorter one is a prefix of the
  // other and sorts first.
  if (i == a.size() && j == b.size()) return kCFCompareEqualTo;
  return i == a.size() ? kCFCompareLessThan : kCFCompareGreaterThan;
}

}  // namespace

CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFOptionFlags options) {
  return CFStringCompareWithOptions(a, b, CFRangeMake(0, CFStringGetLength(a)), options);
}

// The range limits a only; b is compared whole. With a range of location 2 and length 3, "abcde"
// takes part as "cde".
CFComparisonResult CFStringCompareWithOptions(CFStringRef a, CFStringRef b, CFRange rangeOfA,
                                              CFOptionFlags options) {
  std::u16string_view left = TextOf(a);
  if (rangeOfA.location < 0 || rangeOfA.length < 0 ||
      static_cast<size_t>(rangeOfA.location + rangeOfA.length) > left.size()) {
    // A range outside the text has no error result of its own; the caller sees it as "less than".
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
  // An empty needle is reported as not found. The size check also keeps the subtraction for last
  // from wrapping below zero.
  if (needle.empty() || needle.size() > haystack.size()) return none;
  // Case, direction and anchoring are the options that count here; the nonliteral and numeric ones
  // have no effect on a search.
  const bool fold = (options & kCFCompareCaseInsensitive) != 0;
  auto matches_at = [&](size_t at) {
    for (size_t k = 0; k < needle.size(); ++k) {
      char16_t x = haystack[at + k];
      char16_t y = needle[k];
      if (fold) {
        x = FoldUnit(x);
        y = FoldUnit(y);
      }
      if (x != y) return false;
    }
    return true;
  };
  const size_t last = haystack.size() - needle.size();
  const bool backwards = (options & kCFCompareBackwards) != 0;
  const bool anchored = (options & kCFCompareAnchored) != 0;
  if (anchored) {
    // An anchored search tries a single place: the start, or the end when it is also backwards.
    const size_t at = backwards ? last : 0;
    return matches_at(at)
               ? CFRangeMake(static_cast<CFIndex>(at), static_cast<CFIndex>(needle.size()))
               : none;
  }
  // n counts up in both directions because an unsigned index can't fall below zero to end a loop.
  // With 5 units and a needle of 2, last is 3 and a backwards search tries 3, 2, 1, 0.
  for (size_t n = 0; n <= last; ++n) {
    const size_t at = backwards ? last - n : n;
    if (matches_at(at)) {
      return CFRangeMake(static_cast<CFIndex>(at), static_cast<CFIndex>(needle.size()));
    }
  }
  return none;
}

// An exact unit comparison without folding. An empty prefix matches, unlike an empty needle in
// CFStringFind.
Boolean CFStringHasPrefix(CFStringRef text, CFStringRef prefix) {
  return TextOf(text).starts_with(TextOf(prefix));
}

Boolean CFStringHasSuffix(CFStringRef text, CFStringRef suffix) {
  return TextOf(text).ends_with(TextOf(suffix));
}

void CFStringNormalize(CFMutableStringRef text, CFStringNormalizationForm form) {
  std::u16string* target = vq::cf::MutableTextOf(text);
  if (target == nullptr || IsAscii(*target)) return;
  const IcuFunctions* icu = Icu();
  if (icu == nullptr) return;
  UErrorCode status = U_ZERO_ERROR;
  // Stays null for a form outside the four cases, and the check after the switch then leaves the
  // text alone.
  const UNormalizer2* normalizer = nullptr;
  switch (form) {
    case kCFStringNormalizationFormD:
      // ICU owns these shared instances, so nothing here closes them.
      normalizer = icu->nfd(&status);
      break;
    case kCFStringNormalizationFormKD:
      normalizer = icu->nfkd(&status);
      break;
    case kCFStringNormalizationFormC:
      normalizer = icu->nfc(&status);
      break;
    case kCFStringNormalizationFormKC:
      normalizer = icu->nfkc(&status);
      break;
  }
  if (normalizer == nullptr || U_FAILURE(status)) return;
  Normalize(normalizer, target);
}
