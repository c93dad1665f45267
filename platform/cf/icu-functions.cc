// Finding the ICU functions of icu-functions-internal.h, all at the first call.
#include "platform/cf/icu-functions-internal.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "icu/icu-library.h"

namespace vq::cf {

// Looks up every ICU function the string code uses and returns them as one table, or null if even
// one is missing. The lookup runs at the first call, and later calls return the same pointer, so
// callers need only one null check before using any member.
const IcuFunctions* Icu() {
  // Initialization of a local static runs once even when threads race here. A null result is kept
  // too, so a failed lookup is not tried again.
  static const IcuFunctions* const functions = []() -> const IcuFunctions* {
    // Static because its address outlives the lambda.
    static IcuFunctions found;
    using vq::icu::FindIcu;
    // The chain stops at the first name not found and leaves the later members null, which is why
    // a partly filled table is not handed out.
    const bool all = FindIcu(VQ_ICU_SYMBOL(unorm2_getNFDInstance), &found.nfd) &&
                     FindIcu(VQ_ICU_SYMBOL(unorm2_getNFKDInstance), &found.nfkd) &&
                     FindIcu(VQ_ICU_SYMBOL(unorm2_getNFCInstance), &found.nfc) &&
                     FindIcu(VQ_ICU_SYMBOL(unorm2_getNFKCInstance), &found.nfkc) &&
                     FindIcu(VQ_ICU_SYMBOL(unorm2_normalize), &found.normalize) &&
                     FindIcu(VQ_ICU_SYMBOL(u_strFoldCase), &found.strFoldCase) &&
                     FindIcu(VQ_ICU_SYMBOL(u_foldCase), &found.foldCase) &&
                     FindIcu(VQ_ICU_SYMBOL(ucnv_open), &found.open) &&
                     FindIcu(VQ_ICU_SYMBOL(ucnv_close), &found.close) &&
                     FindIcu(VQ_ICU_SYMBOL(ucnv_setToUCallBack), &found.setToUCallBack) &&
                     FindIcu(VQ_ICU_SYMBOL(ucnv_setFromUCallBack), &found.setFromUCallBack) &&
                     FindIcu(VQ_ICU_SYMBOL(ucnv_setFallback), &found.setFallback) &&
                     FindIcu(VQ_ICU_SYMBOL(ucnv_toUChars), &found.toUChars) &&
                     FindIcu(VQ_ICU_SYMBOL(ucnv_fromUChars), &found.fromUChars) &&
                     FindIcu(VQ_ICU_SYMBOL(UCNV_TO_U_CALLBACK_STOP), &found.toUStop) &&
                     FindIcu(VQ_ICU_SYMBOL(UCNV_FROM_U_CALLBACK_STOP), &found.fromUStop);
    return all ? &found : nullptr;
  }();
  return functions;
}

}  // namespace vq::cf
