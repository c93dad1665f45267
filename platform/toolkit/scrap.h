// The clipboard ("scrap"): one process-wide scrap holding data by flavour. Text is kept in two
// flavours: kScrapFlavorTypeText, the bytes in the system script's encoding, and
// kScrapFlavorTypeUnicode, UTF-16 in the machine's byte order.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/toolkit/toolkit-types.h"
#include "platform/vq-api.h"

typedef UInt32 ScrapFlavorFlags;
enum : ScrapFlavorFlags { kScrapFlavorMaskNone = 0 };

extern "C" {

// The current scrap (never fails on this platform).
VQ_API OSStatus GetCurrentScrap(ScrapRef* outScrap);
// The size of the flavour's data; noTypeErr when the scrap holds none.
VQ_API OSStatus GetScrapFlavorSize(ScrapRef scrap, ScrapFlavorType flavor, Size* outSize);
// Copies at most *ioByteCount bytes of the flavour's data and sets *ioByteCount to the number
// copied; noTypeErr when the scrap holds none.
OSStatus GetScrapFlavorData(ScrapRef scrap, ScrapFlavorType flavor, Size* ioByteCount,
                            void* outDestination);
// Empties the current scrap (an older ScrapRef no longer reaches it).
OSStatus ClearCurrentScrap(void);
// Adds (replaces) one flavour's data.
OSStatus PutScrapFlavor(ScrapRef scrap, ScrapFlavorType flavor, ScrapFlavorFlags flags,
                        Size flavorSize, const void* flavorData);

}  // extern "C"
