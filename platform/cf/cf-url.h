// File URLs (POSIX paths only) and whole-file reading and writing through them.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/vq-api.h"

typedef enum : CFIndex { kCFURLPOSIXPathStyle = 0 } CFURLPathStyle;

// Error codes of the resource calls (negative; 0 is success).
enum : SInt32 {
  kCFURLUnknownError = -10,
  kCFURLImproperArgumentsError = -15,
  kCFURLResourceNotFoundError = -12,
  kCFURLResourceAccessViolationError = -13
};

extern "C" {

CFTypeID CFURLGetTypeID(void);
// A file URL for an absolute or relative POSIX path; isDirectory marks a folder.
VQ_API CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef alloc, CFStringRef filePath,
                                              CFURLPathStyle pathStyle, Boolean isDirectory);
VQ_API CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef alloc, const UInt8* path,
                                                        CFIndex length, Boolean isDirectory);
// A new URL with one more path component.
CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef alloc, CFURLRef url,
                                               CFStringRef component, Boolean isDirectory);
// The path as a new string.
VQ_API CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle pathStyle);
// The path as zero-terminated UTF-8; false when it does not fit in maxBufLen bytes.
VQ_API Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase,
                                                UInt8* buffer, CFIndex maxBufLen);
Boolean CFURLHasDirectoryPath(CFURLRef url);

// Reads the whole file into a new data object (*resourceData, may be NULL to skip reading).
// properties is set to NULL (no properties are offered) and desiredProperties ignored.
// Returns false and sets *errorCode (may be NULL) when the file cannot be read.
VQ_API Boolean CFURLCreateDataAndPropertiesFromResource(CFAllocatorRef alloc, CFURLRef url,
                                                        CFDataRef* resourceData,
                                                        CFDictionaryRef* properties,
                                                        CFArrayRef desiredProperties,
                                                        SInt32* errorCode);
// Replaces the file's contents with data (creating it with mode 0666 less the file-creation
// mask); properties are ignored. Returns false and sets *errorCode on failure.
VQ_API Boolean CFURLWriteDataAndPropertiesToResource(CFURLRef url, CFDataRef data,
                                                     CFDictionaryRef properties, SInt32* errorCode);

}  // extern "C"
