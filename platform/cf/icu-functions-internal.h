// The ICU C functions the strings need, from ICU loaded on first use (icu/icu-library.h): only
// texts that are not plain ASCII and the encodings ICU converts need them, so a run that meets
// none never loads ICU.
#pragma once

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/unorm2.h>

namespace vq::cf {

struct IcuFunctions {
  const UNormalizer2* (*nfd)(UErrorCode*) = nullptr;
  const UNormalizer2* (*nfkd)(UErrorCode*) = nullptr;
  const UNormalizer2* (*nfc)(UErrorCode*) = nullptr;
  const UNormalizer2* (*nfkc)(UErrorCode*) = nullptr;
  int32_t (*normalize)(const UNormalizer2*, const UChar*, int32_t, UChar*, int32_t,
                       UErrorCode*) = nullptr;
  int32_t (*strFoldCase)(UChar*, int32_t, const UChar*, int32_t, uint32_t, UErrorCode*) = nullptr;
  UChar32 (*foldCase)(UChar32, uint32_t) = nullptr;
  UConverter* (*open)(const char*, UErrorCode*) = nullptr;
  void (*close)(UConverter*) = nullptr;
  void (*setToUCallBack)(UConverter*, UConverterToUCallback, const void*, UConverterToUCallback*,
                         const void**, UErrorCode*) = nullptr;
  void (*setFromUCallBack)(UConverter*, UConverterFromUCallback, const void*,
                           UConverterFromUCallback*, const void**, UErrorCode*) = nullptr;
  void (*setFallback)(UConverter*, UBool) = nullptr;
  int32_t (*toUChars)(UConverter*, UChar*, int32_t, const char*, int32_t, UErrorCode*) = nullptr;
  int32_t (*fromUChars)(UConverter*, char*, int32_t, const UChar*, int32_t, UErrorCode*) = nullptr;
  UConverterToUCallback toUStop = nullptr;      // UCNV_TO_U_CALLBACK_STOP
  UConverterFromUCallback fromUStop = nullptr;  // UCNV_FROM_U_CALLBACK_STOP
};

// The functions, found once; null when ICU cannot be loaded or lacks one of them.
const IcuFunctions* Icu();

}  // namespace vq::cf
