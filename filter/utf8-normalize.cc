// NFC normalisation with ICU, strict about ill-formed UTF-8. ASCII text, what nearly every job
// carries, is its own NFC form, so ICU is loaded (dlopen) only for the first text that is not:
// a job of plain names starts without it.
#include "filter/utf8-normalize.h"

#include <unicode/utypes.h>

#include <vector>

#include "icu/icu-library.h"

namespace vqfilter {
namespace {

struct UNormalizer2;  // ICU's opaque normaliser

// The ICU C functions the normalisation needs, found once; all null when ICU cannot be loaded.
struct Icu {
  UChar* (*fromUtf8)(UChar*, int32_t, int32_t*, const char*, int32_t, UErrorCode*) = nullptr;
  char* (*toUtf8)(char*, int32_t, int32_t*, const UChar*, int32_t, UErrorCode*) = nullptr;
  const UNormalizer2* (*nfcInstance)(UErrorCode*) = nullptr;
  int32_t (*normalize)(const UNormalizer2*, const UChar*, int32_t, UChar*, int32_t,
                       UErrorCode*) = nullptr;

  bool Loaded() const { return fromUtf8 && toUtf8 && nfcInstance && normalize; }
};

const Icu& LoadIcu() {
  static const Icu icu = [] {
    Icu found;
    vq::icu::FindIcu(VQ_ICU_SYMBOL(u_strFromUTF8), &found.fromUtf8);
    vq::icu::FindIcu(VQ_ICU_SYMBOL(u_strToUTF8), &found.toUtf8);
    vq::icu::FindIcu(VQ_ICU_SYMBOL(unorm2_getNFCInstance), &found.nfcInstance);
    vq::icu::FindIcu(VQ_ICU_SYMBOL(unorm2_normalize), &found.normalize);
    return found;
  }();
  return icu;
}

bool IsAscii(const char* text) {
  for (const char* c = text; *c != '\0'; ++c) {
    if (static_cast<unsigned char>(*c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> VQUTF8Normalize(const char* text) {
  if (text == nullptr) return std::nullopt;
  if (IsAscii(text)) return std::string(text);
  const Icu& icu = LoadIcu();
  if (!icu.Loaded()) return std::nullopt;

  // Convert strictly: any ill-formed sequence (overlong forms, surrogates, stray continuation
  // bytes, truncated sequences) makes the text unusable rather than silently replaced.
  UErrorCode status = U_ZERO_ERROR;
  int32_t units = 0;
  icu.fromUtf8(nullptr, 0, &units, text, -1, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
  std::vector<UChar> utf16(static_cast<std::size_t>(units) + 1);
  status = U_ZERO_ERROR;
  icu.fromUtf8(utf16.data(), units + 1, nullptr, text, -1, &status);
  if (U_FAILURE(status)) return std::nullopt;

  const UNormalizer2* nfc = icu.nfcInstance(&status);
  if (U_FAILURE(status)) return std::nullopt;
  // Composition never lengthens a text much; the first call says how long it is when it does.
  std::vector<UChar> composed(utf16.size() * 3 + 1);
  int32_t length = icu.normalize(nfc, utf16.data(), units, composed.data(),
                                 static_cast<int32_t>(composed.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    composed.resize(static_cast<std::size_t>(length) + 1);
    status = U_ZERO_ERROR;
    length = icu.normalize(nfc, utf16.data(), units, composed.data(),
                           static_cast<int32_t>(composed.size()), &status);
  }
  if (U_FAILURE(status)) return std::nullopt;

  int32_t bytes = 0;
  status = U_ZERO_ERROR;
  icu.toUtf8(nullptr, 0, &bytes, composed.data(), length, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
  std::string result(static_cast<std::size_t>(bytes), '\0');
  status = U_ZERO_ERROR;
  icu.toUtf8(result.data(), bytes + 1, nullptr, composed.data(), length, &status);
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return std::nullopt;
  return result;
}

}  // namespace vqfilter
