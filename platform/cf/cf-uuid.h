// 128-bit identifiers of plug-in types, factories and interfaces, with their text form
// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX".
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/vq-api.h"

// The 16 bytes of an identifier, most significant first; passed by value.
struct CFUUIDBytes {
  UInt8 byte0, byte1, byte2, byte3, byte4, byte5, byte6, byte7;
  UInt8 byte8, byte9, byte10, byte11, byte12, byte13, byte14, byte15;
};

extern "C" {

CFTypeID CFUUIDGetTypeID(void);
// A new random (version 4) identifier.
CFUUIDRef CFUUIDCreate(CFAllocatorRef alloc);
// From the text form (hex digits of either case, hyphens optional in the usual places);
// NULL when the text is not an identifier.
VQ_API CFUUIDRef CFUUIDCreateFromString(CFAllocatorRef alloc, CFStringRef text);
CFUUIDRef CFUUIDCreateWithBytes(CFAllocatorRef alloc, UInt8 byte0, UInt8 byte1, UInt8 byte2,
                                UInt8 byte3, UInt8 byte4, UInt8 byte5, UInt8 byte6, UInt8 byte7,
                                UInt8 byte8, UInt8 byte9, UInt8 byte10, UInt8 byte11, UInt8 byte12,
                                UInt8 byte13, UInt8 byte14, UInt8 byte15);
VQ_API CFUUIDRef CFUUIDCreateFromUUIDBytes(CFAllocatorRef alloc, CFUUIDBytes bytes);
// An immortal identifier, the same object for the same bytes (never released).
VQ_API CFUUIDRef CFUUIDGetConstantUUIDWithBytes(CFAllocatorRef alloc, UInt8 byte0, UInt8 byte1,
                                                UInt8 byte2, UInt8 byte3, UInt8 byte4, UInt8 byte5,
                                                UInt8 byte6, UInt8 byte7, UInt8 byte8, UInt8 byte9,
                                                UInt8 byte10, UInt8 byte11, UInt8 byte12,
                                                UInt8 byte13, UInt8 byte14, UInt8 byte15);
// The upper-case text form.
VQ_API CFStringRef CFUUIDCreateString(CFAllocatorRef alloc, CFUUIDRef uuid);
VQ_API CFUUIDBytes CFUUIDGetUUIDBytes(CFUUIDRef uuid);

}  // extern "C"
