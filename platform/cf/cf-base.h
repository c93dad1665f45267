// Base types of the stand-in core-object layer: integer types, status codes, ranges,
// reference types of every object kind, and reference counting shared by all of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include "platform/vq-api.h"

typedef int32_t OSStatus;
typedef int16_t OSErr;
typedef unsigned char Boolean;
typedef int8_t SInt8;
typedef uint8_t UInt8;
typedef int16_t SInt16;
typedef uint16_t UInt16;
typedef int32_t SInt32;
typedef uint32_t UInt32;
typedef int64_t SInt64;
typedef uint64_t UInt64;
typedef float Float32;
typedef double Float64;
typedef UInt8 Byte;
typedef UInt32 FourCharCode;
typedef FourCharCode OSType;
typedef FourCharCode ResType;
typedef UInt16 UniChar;
typedef unsigned long UniCharCount;
typedef SInt16 ScriptCode;
typedef SInt16 LangCode;
typedef UInt32 TextEncoding;
typedef long Size;
typedef char* Ptr;
typedef Ptr* Handle;

// A length-prefixed string: byte 0 is the length (0 to 255), the text follows.
typedef unsigned char Str255[256];
typedef unsigned char* StringPtr;
typedef const unsigned char* ConstStringPtr;
typedef const unsigned char* ConstStr255Param;

enum : OSStatus { noErr = 0 };

typedef long CFIndex;
typedef unsigned long CFTypeID;
typedef unsigned long CFHashCode;
typedef unsigned long CFOptionFlags;

struct CFRange {
  CFIndex location;
  CFIndex length;
};

// Builds a range value.
inline CFRange CFRangeMake(CFIndex location, CFIndex length) {
  return CFRange{location, length};
}

enum : CFIndex { kCFNotFound = -1 };

typedef enum : CFIndex {
  kCFCompareLessThan = -1,
  kCFCompareEqualTo = 0,
  kCFCompareGreaterThan = 1
} CFComparisonResult;

// Every object is reached through a pointer to an opaque record; the layer has one allocator,
// so allocator arguments are accepted and ignored (pass kCFAllocatorDefault or NULL).
typedef const struct VQCFAllocator* CFAllocatorRef;
#define kCFAllocatorDefault ((CFAllocatorRef) nullptr)

typedef const void* CFTypeRef;
typedef const struct VQCFString* CFStringRef;
typedef struct VQCFString* CFMutableStringRef;
typedef const struct VQCFNumber* CFNumberRef;
typedef const struct VQCFBoolean* CFBooleanRef;
typedef const struct VQCFArray* CFArrayRef;
typedef struct VQCFArray* CFMutableArrayRef;
typedef const struct VQCFDictionary* CFDictionaryRef;
typedef struct VQCFDictionary* CFMutableDictionaryRef;
typedef const struct VQCFData* CFDataRef;
typedef struct VQCFData* CFMutableDataRef;
typedef const struct VQCFUUID* CFUUIDRef;
typedef const struct VQCFURL* CFURLRef;
typedef struct VQCFBundle* CFBundleRef;
typedef struct VQCFBundle* CFPlugInRef;
typedef CFTypeRef CFPropertyListRef;

extern "C" {

// Adds one reference to an object and returns it; NULL is returned unchanged.
VQ_API CFTypeRef CFRetain(CFTypeRef object);
// Drops one reference; the object is destroyed when the last goes. NULL is ignored.
VQ_API void CFRelease(CFTypeRef object);
// The object's current reference count (constant objects report a large fixed number).
CFIndex CFGetRetainCount(CFTypeRef object);
// The kind of the object; compare with CFStringGetTypeID() and its kin.
VQ_API CFTypeID CFGetTypeID(CFTypeRef object);
// Value equality: strings by UTF-16 content, numbers by value, collections element-wise.
VQ_API Boolean CFEqual(CFTypeRef a, CFTypeRef b);
// A hash consistent with CFEqual.
CFHashCode CFHash(CFTypeRef object);
// A new string describing the object, for diagnostics.
CFStringRef CFCopyDescription(CFTypeRef object);

}  // extern "C"
