// Conversions between CFStrings and the UTF-8 texts the toolkit keeps.

#include "platform/cf/cf-string.h"
#include "platform/toolkit/toolkit-internal.h"

// Converts in both directions; copying out measures first, then fills a buffer of exactly that
// size, and leaves the output untouched on failure.
bool VQCopyUtf8(CFStringRef text, std::string* out) {
  if (!text || !out) return false;
  CFIndex length = CFStringGetLength(text);
  CFIndex used = 0;
  CFIndex converted = CFStringGetBytes(text, CFRangeMake(0, length), kCFStringEncodingUTF8, 0,
                                       false, nullptr, 0, &used);
  // Both counts are UTF-16 units, while used is bytes: three hiragana give 3 and 9. A smaller
  // count means some character could not be converted.
  if (converted != length) return false;
  std::string bytes(static_cast<size_t>(used), '\0');
  CFStringGetBytes(text, CFRangeMake(0, length), kCFStringEncodingUTF8, 0, false,
                   reinterpret_cast<UInt8*>(bytes.data()), used, &used);
  *out = std::move(bytes);
  return true;
}

CFStringRef VQCreateCFString(const std::string& utf8) {
  return CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(utf8.data()),
                                 static_cast<CFIndex>(utf8.size()), kCFStringEncodingUTF8, false);
}
