// Reference-counted numbers holding an integer or a floating-point value.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/vq-api.h"

typedef enum : CFIndex {
  kCFNumberSInt8Type = 1,
  kCFNumberSInt16Type = 2,
  kCFNumberSInt32Type = 3,
  kCFNumberSInt64Type = 4,
  kCFNumberFloat32Type = 5,
  kCFNumberFloat64Type = 6,
  kCFNumberCharType = 7,
  kCFNumberShortType = 8,
  kCFNumberIntType = 9,
  kCFNumberLongType = 10,
  kCFNumberLongLongType = 11,
  kCFNumberFloatType = 12,
  kCFNumberDoubleType = 13,
  kCFNumberCFIndexType = 14
} CFNumberType;

extern "C" {

VQ_API CFTypeID CFNumberGetTypeID(void);
// New number from the value at valuePtr, read as theType; NULL for an unknown type.
VQ_API CFNumberRef CFNumberCreate(CFAllocatorRef alloc, CFNumberType theType, const void* valuePtr);
// The type the number was stored with (integers as kCFNumberSInt64Type or smaller,
// floating point as kCFNumberFloat64Type or kCFNumberFloat32Type).
CFNumberType CFNumberGetType(CFNumberRef number);
Boolean CFNumberIsFloatType(CFNumberRef number);
// Writes the value as theType to valuePtr; false when the conversion loses information
// (out of range or a fraction dropped), the nearest value being written anyway.
VQ_API Boolean CFNumberGetValue(CFNumberRef number, CFNumberType theType, void* valuePtr);
CFComparisonResult CFNumberCompare(CFNumberRef a, CFNumberRef b, void* context);

}  // extern "C"
