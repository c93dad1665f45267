// Key-to-value collections of object references, immutable or mutable.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/vq-api.h"

typedef const void* (*CFDictionaryRetainCallBack)(CFAllocatorRef allocator, const void* value);
typedef void (*CFDictionaryReleaseCallBack)(CFAllocatorRef allocator, const void* value);
typedef CFStringRef (*CFDictionaryCopyDescriptionCallBack)(const void* value);
typedef Boolean (*CFDictionaryEqualCallBack)(const void* value1, const void* value2);
typedef CFHashCode (*CFDictionaryHashCallBack)(const void* value);

// How a dictionary treats its keys; NULL callbacks compare and hash the pointers.
struct CFDictionaryKeyCallBacks {
  CFIndex version;
  CFDictionaryRetainCallBack retain;
  CFDictionaryReleaseCallBack release;
  CFDictionaryCopyDescriptionCallBack copyDescription;
  CFDictionaryEqualCallBack equal;
  CFDictionaryHashCallBack hash;
};

// How a dictionary treats its values.
struct CFDictionaryValueCallBacks {
  CFIndex version;
  CFDictionaryRetainCallBack retain;
  CFDictionaryReleaseCallBack release;
  CFDictionaryCopyDescriptionCallBack copyDescription;
  CFDictionaryEqualCallBack equal;
};

typedef void (*CFDictionaryApplierFunction)(const void* key, const void* value, void* context);

extern "C" {

// Object keys compared with CFEqual and hashed with CFHash, retained while held.
VQ_API extern const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks;
// Like kCFTypeDictionaryKeyCallBacks, but string keys are copied instead of retained.
extern const CFDictionaryKeyCallBacks kCFCopyStringDictionaryKeyCallBacks;
// Object values, retained while held.
VQ_API extern const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks;

VQ_API CFTypeID CFDictionaryGetTypeID(void);
CFDictionaryRef CFDictionaryCreate(CFAllocatorRef alloc, const void** keys, const void** values,
                                   CFIndex numValues, const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks);
VQ_API CFDictionaryRef CFDictionaryCreateCopy(CFAllocatorRef alloc, CFDictionaryRef dict);
VQ_API CFMutableDictionaryRef CFDictionaryCreateMutable(
    CFAllocatorRef alloc, CFIndex capacity, const CFDictionaryKeyCallBacks* keyCallBacks,
    const CFDictionaryValueCallBacks* valueCallBacks);
CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef alloc, CFIndex capacity,
                                                     CFDictionaryRef dict);

VQ_API CFIndex CFDictionaryGetCount(CFDictionaryRef dict);
// The value for key (borrowed), or NULL when the key is absent.
VQ_API const void* CFDictionaryGetValue(CFDictionaryRef dict, const void* key);
// True when key is present; value (may be NULL) receives the borrowed value.
VQ_API Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dict, const void* key,
                                             const void** value);
VQ_API Boolean CFDictionaryContainsKey(CFDictionaryRef dict, const void* key);
Boolean CFDictionaryContainsValue(CFDictionaryRef dict, const void* value);
// Fills keys and values (either may be NULL), each with CFDictionaryGetCount entries, in
// insertion order.
VQ_API void CFDictionaryGetKeysAndValues(CFDictionaryRef dict, const void** keys,
                                         const void** values);
VQ_API void CFDictionaryApplyFunction(CFDictionaryRef dict, CFDictionaryApplierFunction applier,
                                      void* context);

// Sets key to value, replacing an earlier value.
VQ_API void CFDictionarySetValue(CFMutableDictionaryRef dict, const void* key, const void* value);
// Adds the pair only when key is absent.
void CFDictionaryAddValue(CFMutableDictionaryRef dict, const void* key, const void* value);
// Replaces the value only when key is present.
void CFDictionaryReplaceValue(CFMutableDictionaryRef dict, const void* key, const void* value);
VQ_API void CFDictionaryRemoveValue(CFMutableDictionaryRef dict, const void* key);
void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dict);

}  // extern "C"
