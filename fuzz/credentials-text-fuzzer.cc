// Fuzz target: the credential texts a pane reads back, the hex text (VQCFStringDecode) and the
// password envelope (VQCFStringDecodeWithDecrypt), with round trips through their encoders.
// The first two bytes pick the selector pair (signed, so -1 reaches the end row).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "credentials/cf-envelope.h"
#include "credentials/cf-hex-codec.h"
#include "credentials/key-material-setting.h"
#include "platform/cf/scoped-cf.h"

using vq::ScopedCF;

namespace {

CFStringRef StringFromBytes(const uint8_t* bytes, size_t size, CFStringEncoding encoding) {
  return CFStringCreateWithBytes(kCFAllocatorDefault, bytes, static_cast<CFIndex>(size), encoding,
                                 false);
}

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool configured = VQKeyMaterialConfigure(nullptr) != kVQKeyMaterialRefused;
  Check(configured);
  if (size < 2) return 0;
  const int32_t first = static_cast<int8_t>(data[0]);
  const int32_t second = static_cast<int8_t>(data[1]);
  data += 2;
  size -= 2;

  // Outside text read back as stored credentials.
  for (CFStringEncoding encoding : {kCFStringEncodingASCII, kCFStringEncodingUTF8}) {
    ScopedCF<CFStringRef> text(StringFromBytes(data, size, encoding));
    if (!text) continue;
    ScopedCF<CFStringRef> decoded(VQCFStringDecode(text.get()));
    ScopedCF<CFStringRef> password(VQCFStringDecodeWithDecrypt(text.get(), first, second));
  }

  // The same bytes as a password: what is stored must read back as it was, as far as the texts
  // fit the readers' 255 characters (127 bytes as hex text, 111 bytes in an envelope).
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ScopedCF<CFStringRef> plain(StringFromBytes(data, size, kCFStringEncodingUTF8));
  if (!plain || bytes.find('\0') != std::string::npos) return 0;
  if (size <= 127) {
    ScopedCF<CFStringRef> hex(VQCFStringEncode(plain.get()));
    Check(hex && CFGetTypeID(hex.get()) == CFStringGetTypeID());
    ScopedCF<CFStringRef> back(VQCFStringDecode(hex.get()));
    // An empty text encodes to an empty hex text, which decodes to nothing or to "".
    Check(size == 0 || (back && CFEqual(back.get(), plain.get())));
  }
  if (size <= 111 && bytes.find('+') == std::string::npos) {
    ScopedCF<CFStringRef> envelope(VQCFStringEncodeWithEncrypt(plain.get(), first, second));
    Check(static_cast<bool>(envelope));
    ScopedCF<CFStringRef> back(VQCFStringDecodeWithDecrypt(envelope.get(), first, second));
    Check(back && CFEqual(back.get(), plain.get()));
  }
  return 0;
}
