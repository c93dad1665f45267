// NFC normalisation with ICU, strict about ill-formed UTF-8.
#include "filter/utf8-normalize.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <vector>

namespace vqfilter {

std::optional<std::string> VQUTF8Normalize(const char* text) {
  if (text == nullptr) return std::nullopt;

  // Convert strictly: any ill-formed sequence (overlong forms, surrogates, stray continuation
  // bytes, truncated sequences) makes the text unusable rather than silently replaced.
  UErrorCode status = U_ZERO_ERROR;
  int32_t units = 0;
  u_strFromUTF8(nullptr, 0, &units, text, -1, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
  std::vector<UChar> utf16(static_cast<std::size_t>(units) + 1);
  status = U_ZERO_ERROR;
  u_strFromUTF8(utf16.data(), units + 1, nullptr, text, -1, &status);
  if (U_FAILURE(status)) return std::nullopt;

  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return std::nullopt;
  const icu::UnicodeString composed =
      nfc->normalize(icu::UnicodeString(false, utf16.data(), units), status);
  if (U_FAILURE(status)) return std::nullopt;

  std::string result;
  composed.toUTF8String(result);
  return result;
}

}  // namespace vqfilter
