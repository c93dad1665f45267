// The password envelope on CoreFoundation strings: conversion into the fixed buffers, then the
// envelope texts of envelope-text.h; every buffer that held a password is wiped.
#include "credentials/cf-envelope.h"

#include <climits>
#include <cstring>

#include "credentials/envelope-text.h"
#include "credentials/secure-zero.h"
#include "platform/cf/cf-url.h"
#include "platform/cf/scoped-cf.h"

namespace {

// CFStringGetCString fails instead of cutting a text short, so a string whose converted form needs
// more than 255 bytes is refused.
constexpr CFIndex kTextBufferSize = 256;  // 255 bytes and a terminator

// A fixed text buffer that is wiped when it goes out of scope.
struct SecretBuffer {
  char bytes[kTextBufferSize] = {};
  // Runs on each return path, failures included, and after the returned string has been created
  // from the bytes.
  ~SecretBuffer() { VQSecureZero(bytes, sizeof bytes); }
};

}  // namespace

CFStringRef VQCFStringEncodeWithEncrypt(CFStringRef text, int32_t first, int32_t second) {
  if (text == nullptr) return nullptr;
  SecretBuffer password;
  // This admits up to 255 bytes; passwords of 128 to 255 bytes pass here and are turned down by
  // VQMakeEnvelopeText.
  if (!CFStringGetCString(text, password.bytes, kTextBufferSize, kCFStringEncodingUTF8)) {
    return nullptr;
  }
  // Holds only hex text of ciphertext, so it is a plain array without the wipe that the password
  // buffer gets.
  char envelope[kVQEnvelopeTextSize];
  if (VQMakeEnvelopeText(reinterpret_cast<const uint8_t*>(password.bytes),
                         static_cast<uint32_t>(std::strlen(password.bytes)),
                         static_cast<uint32_t>(first), static_cast<uint32_t>(second),
                         envelope) < 0) {
    return nullptr;
  }
  return CFStringCreateWithCString(nullptr, envelope, kCFStringEncodingASCII);
}

CFStringRef VQCFStringDecodeWithDecrypt(CFStringRef envelope, int32_t first, int32_t second) {
  if (envelope == nullptr) return nullptr;
  char text[kTextBufferSize];
  if (!CFStringGetCString(envelope, text, kTextBufferSize, kCFStringEncodingASCII)) {
    return nullptr;
  }
  SecretBuffer password;
  // Only a negative result is a failure: 0 is an empty password and gives an empty string, not
  // nullptr.
  if (VQReadEnvelopeText(text, static_cast<uint32_t>(std::strlen(text)),
                         static_cast<uint32_t>(first), static_cast<uint32_t>(second),
                         reinterpret_cast<uint8_t*>(password.bytes)) < 0) {
    return nullptr;
  }
  return CFStringCreateWithCString(nullptr, password.bytes, kCFStringEncodingUTF8);
}

// Every path ends in VQKeyMaterialConfigure, so the setting is still resolved, without a folder,
// when the bundle or its path is unavailable.
VQKeyMaterialSource VQKeyMaterialConfigureForBundle(CFBundleRef bundle) {
  if (bundle == nullptr) return VQKeyMaterialConfigure(nullptr);
  // The Copy function hands over a reference, which the scoped holder releases on both returns
  // below.
  const vq::ScopedCF<CFURLRef> resources(CFBundleCopyResourcesDirectoryURL(bundle));
  char path[PATH_MAX];
  // true resolves the URL against its base, giving an absolute path even when the bundle returns a
  // relative URL.
  if (!resources || !CFURLGetFileSystemRepresentation(
                        resources.get(), true, reinterpret_cast<UInt8*>(path), sizeof path)) {
    return VQKeyMaterialConfigure(nullptr);
  }
  return VQKeyMaterialConfigure(path);
}
