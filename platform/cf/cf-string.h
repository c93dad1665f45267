// Reference-counted strings with UTF-16 semantics: lengths, indexes and ranges count UTF-16
// code units; conversions to and from byte encodings go through ICU.
#pragma once

#include <cstdarg>

#include "platform/cf/cf-base.h"
#include "platform/vq-api.h"

typedef UInt32 CFStringEncoding;

// The encodings this layer converts. The system script's 8-bit encoding is Mac Roman.
enum : CFStringEncoding {
  kCFStringEncodingMacRoman = 0,
  kCFStringEncodingMacJapanese = 1,
  kCFStringEncodingUnicode = 0x0100,  // UTF-16 in the machine's byte order
  kCFStringEncodingUTF16 = 0x0100,
  kCFStringEncodingISOLatin1 = 0x0201,
  kCFStringEncodingWindowsLatin1 = 0x0500,
  kCFStringEncodingASCII = 0x0600,
  kCFStringEncodingShiftJIS = 0x0A01,
  kCFStringEncodingUTF8 = 0x08000100,
  kCFStringEncodingInvalidId = 0xffffffffU
};

typedef enum : CFIndex {
  kCFStringNormalizationFormD = 0,
  kCFStringNormalizationFormKD = 1,
  kCFStringNormalizationFormC = 2,
  kCFStringNormalizationFormKC = 3
} CFStringNormalizationForm;

enum : CFOptionFlags {
  kCFCompareCaseInsensitive = 1,
  kCFCompareBackwards = 4,
  kCFCompareAnchored = 8,
  kCFCompareNonliteral = 16,
  kCFCompareNumerically = 64
};

extern "C" {

VQ_API CFTypeID CFStringGetTypeID(void);

// An immortal string for a literal (ASCII or UTF-8); the same text gives the same object.
VQ_API CFStringRef CFStringMakeConstantString(const char* text);

// New string from zero-terminated bytes in the encoding; NULL when they are not valid in it.
VQ_API CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* text,
                                             CFStringEncoding encoding);
// New string from numBytes bytes; NULL when they are not valid in the encoding.
// isExternalRepresentation allows a byte-order mark for UTF-16 and is otherwise ignored.
VQ_API CFStringRef CFStringCreateWithBytes(CFAllocatorRef alloc, const UInt8* bytes,
                                           CFIndex numBytes, CFStringEncoding encoding,
                                           Boolean isExternalRepresentation);
// New string from a length-prefixed string in the encoding; NULL when invalid.
VQ_API CFStringRef CFStringCreateWithPascalString(CFAllocatorRef alloc, ConstStr255Param text,
                                                  CFStringEncoding encoding);
// New string from numChars UTF-16 code units.
VQ_API CFStringRef CFStringCreateWithCharacters(CFAllocatorRef alloc, const UniChar* chars,
                                                CFIndex numChars);
VQ_API CFStringRef CFStringCreateCopy(CFAllocatorRef alloc, CFStringRef text);
// New string holding the UTF-16 units of range; NULL when the range lies outside the text.
VQ_API CFStringRef CFStringCreateWithSubstring(CFAllocatorRef alloc, CFStringRef text,
                                               CFRange range);
// printf-style formatting; %@ takes any object (strings insert their text), and positional
// arguments (%1$@, %2$d, ...) are accepted. formatOptions is ignored.
VQ_API CFStringRef CFStringCreateWithFormat(CFAllocatorRef alloc, CFDictionaryRef formatOptions,
                                            CFStringRef format, ...);
CFStringRef CFStringCreateWithFormatAndArguments(CFAllocatorRef alloc,
                                                 CFDictionaryRef formatOptions, CFStringRef format,
                                                 va_list arguments);

VQ_API CFMutableStringRef CFStringCreateMutable(CFAllocatorRef alloc, CFIndex maxLength);
VQ_API CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef alloc, CFIndex maxLength,
                                                    CFStringRef text);

// Number of UTF-16 code units.
VQ_API CFIndex CFStringGetLength(CFStringRef text);
VQ_API UniChar CFStringGetCharacterAtIndex(CFStringRef text, CFIndex index);
// Copies the UTF-16 units of range into buffer (which must hold range.length units).
void CFStringGetCharacters(CFStringRef text, CFRange range, UniChar* buffer);
// Writes the text, zero-terminated, into buffer of bufferSize bytes. Returns false (and
// leaves the buffer's contents unspecified) when the text does not fit with its terminator
// or cannot be represented in the encoding.
VQ_API Boolean CFStringGetCString(CFStringRef text, char* buffer, CFIndex bufferSize,
                                  CFStringEncoding encoding);
// Writes the text as a length-prefixed string; false when longer than bufferSize - 1 bytes
// (at most 255) or not representable.
VQ_API Boolean CFStringGetPascalString(CFStringRef text, StringPtr buffer, CFIndex bufferSize,
                                       CFStringEncoding encoding);
// A pointer to the text's bytes in the encoding when available at no cost, else NULL.
const char* CFStringGetCStringPtr(CFStringRef text, CFStringEncoding encoding);
// Converts range into buffer (NULL only measures). Characters that cannot be converted are
// replaced by lossByte, or stop the conversion when lossByte is 0. Returns the number of
// UTF-16 units converted; usedBufLen (may be NULL) receives the bytes written.
VQ_API CFIndex CFStringGetBytes(CFStringRef text, CFRange range, CFStringEncoding encoding,
                                UInt8 lossByte, Boolean isExternalRepresentation, UInt8* buffer,
                                CFIndex maxBufLen, CFIndex* usedBufLen);
// Upper bound of the bytes needed for length UTF-16 units in the encoding (no terminator).
VQ_API CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding);
VQ_API CFStringEncoding CFStringGetSystemEncoding(void);
Boolean CFStringIsEncodingAvailable(CFStringEncoding encoding);
// Decimal value of the leading integer of the text (after optional white space and sign);
// 0 when there is none.
VQ_API SInt32 CFStringGetIntValue(CFStringRef text);

// Compares by UTF-16 units (kCFCompareCaseInsensitive folds case).
VQ_API CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFOptionFlags options);
CFComparisonResult CFStringCompareWithOptions(CFStringRef a, CFStringRef b, CFRange rangeOfA,
                                              CFOptionFlags options);
Boolean CFStringHasPrefix(CFStringRef text, CFStringRef prefix);
Boolean CFStringHasSuffix(CFStringRef text, CFStringRef suffix);
// The first occurrence of toFind, or {kCFNotFound, 0}.
CFRange CFStringFind(CFStringRef text, CFStringRef toFind, CFOptionFlags options);

VQ_API void CFStringAppend(CFMutableStringRef text, CFStringRef appended);
void CFStringAppendCharacters(CFMutableStringRef text, const UniChar* chars, CFIndex numChars);
void CFStringAppendCString(CFMutableStringRef text, const char* cString, CFStringEncoding encoding);
void CFStringAppendPascalString(CFMutableStringRef text, ConstStr255Param pString,
                                CFStringEncoding encoding);
void CFStringAppendFormat(CFMutableStringRef text, CFDictionaryRef formatOptions,
                          CFStringRef format, ...);
// True when every directive of format takes an object (%@ or %N$@) numbered at most count,
// so formatting it with count object arguments reads nothing else: a check for formats read
// from resources before they are used.
VQ_API Boolean VQStringFormatTakesObjects(CFStringRef format, CFIndex count);
void CFStringInsert(CFMutableStringRef text, CFIndex index, CFStringRef inserted);
void CFStringDelete(CFMutableStringRef text, CFRange range);
void CFStringReplace(CFMutableStringRef text, CFRange range, CFStringRef replacement);
void CFStringReplaceAll(CFMutableStringRef text, CFStringRef replacement);
// Brings the text into the Unicode normalisation form (through ICU).
void CFStringNormalize(CFMutableStringRef text, CFStringNormalizationForm form);

}  // extern "C"

// A constant string for a literal.
#define CFSTR(literal) CFStringMakeConstantString("" literal "")
