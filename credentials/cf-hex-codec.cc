// The hex text codec on CoreFoundation strings, through fixed 256-byte conversion buffers.
#include "credentials/cf-hex-codec.h"

#include <cstring>

#include "credentials/hex-codec.h"

namespace {

constexpr CFIndex kTextBufferSize = 256;  // 255 bytes and a terminator

}  // namespace

CFStringRef VQCFStringEncode(CFStringRef string) {
  if (string == nullptr) return nullptr;
  char utf8[kTextBufferSize];
  if (!CFStringGetCString(string, utf8, kTextBufferSize, kCFStringEncodingUTF8)) return nullptr;
  char hex[2 * (kTextBufferSize - 1) + 1];
  VQCStringEncode(reinterpret_cast<const uint8_t*>(utf8), hex,
                  static_cast<int32_t>(std::strlen(utf8)));
  return CFStringCreateWithCString(nullptr, hex, kCFStringEncodingASCII);
}

CFStringRef VQCFStringDecode(CFStringRef string) {
  if (string == nullptr) return nullptr;
  char hex[kTextBufferSize];
  if (!CFStringGetCString(string, hex, kTextBufferSize, kCFStringEncodingASCII)) return nullptr;
  // 255 digits give at most 128 bytes and the decoder's terminator.
  uint8_t bytes[kTextBufferSize];
  VQCStringDecode(hex, bytes, static_cast<int32_t>(std::strlen(hex)));
  return CFStringCreateWithCString(nullptr, reinterpret_cast<const char*>(bytes),
                                   kCFStringEncodingUTF8);
}
