// Envelope texts: a password's UTF-8 bytes made into the hex text of its encryption, and read
// back, in the fixed buffers that the string wrappers use.
#include "credentials/envelope-text.h"

#include <cstring>

#include "credentials/envelope.h"
#include "credentials/hex-codec.h"
#include "credentials/key-material-setting.h"
#include "credentials/secure-zero.h"

namespace {

// Plaintext, then ciphertext, in place: room for the longest password and its fill.
struct WorkBuffer {
  uint8_t bytes[257] = {};
  ~WorkBuffer() { VQSecureZero(bytes, sizeof bytes); }
};

}  // namespace

int32_t VQMakeEnvelopeText(const VQKeyMaterial& material, const uint8_t* password, uint32_t length,
                           uint32_t first, uint32_t second, char* text) {
  text[0] = '\0';
  if (length > kVQEnvelopeMaxPassword || (password == nullptr && length > 0)) return -1;
  WorkBuffer work;
  if (length > 0) std::memcpy(work.bytes, password, length);
  uint32_t encrypted = 0;
  if (AesEncryption(material, work.bytes, length, 0, material.default_key_word, &encrypted, first,
                    second) != kVQEnvelopeDone) {
    return -1;
  }
  return VQCStringEncode(work.bytes, text, static_cast<int32_t>(encrypted));
}

int32_t VQReadEnvelopeText(const VQKeyMaterial& material, const char* text, uint32_t length,
                           uint32_t first, uint32_t second, uint8_t* password) {
  password[0] = 0;
  if (text == nullptr || length > kVQEnvelopeMaxText) return -1;
  WorkBuffer work;
  // At most 128 bytes from 255 characters, then the decoder's terminator.
  const int32_t count = VQCStringDecode(text, work.bytes, static_cast<int32_t>(length));
  uint32_t plain = 0;
  if (count > 0 &&
      AesDecryption(material, work.bytes, static_cast<uint32_t>(count), material.default_key_word,
                    &plain, first, second) != kVQEnvelopeDone) {
    return -1;
  }
  // The password ends at the first "+" (what follows it is never part of it), the first zero
  // byte, or the plaintext length.
  uint32_t size = 0;
  while (size < plain && work.bytes[size] != '+' && work.bytes[size] != 0) ++size;
  std::memcpy(password, work.bytes, size);
  password[size] = 0;
  return static_cast<int32_t>(size);
}

int32_t VQMakeEnvelopeText(const uint8_t* password, uint32_t length, uint32_t first,
                           uint32_t second, char* text) {
  const VQKeyMaterial* material = VQKeyMaterialInForce();
  if (material == nullptr) {
    text[0] = '\0';
    return -1;
  }
  return VQMakeEnvelopeText(*material, password, length, first, second, text);
}

int32_t VQReadEnvelopeText(const char* text, uint32_t length, uint32_t first, uint32_t second,
                           uint8_t* password) {
  const VQKeyMaterial* material = VQKeyMaterialInForce();
  if (material == nullptr) {
    password[0] = 0;
    return -1;
  }
  return VQReadEnvelopeText(*material, text, length, first, second, password);
}
