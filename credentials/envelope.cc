// The password envelope's cipher layer: key word, key and vector derivation, AES-256-CBC.
#include "credentials/envelope.h"

#include "credentials/aes-cbc.h"
#include "credentials/key-material-setting.h"
#include "credentials/secure-zero.h"
#include "credentials/sha256.h"

namespace {

constexpr uint32_t kHalfKeyWord = kVQKeyWordSize / 2;

// The AES key and vector that a key word stands for; wiped when it goes out of scope.
struct DerivedKey {
  // A SHA-256 digest is 32 bytes, exactly the AES-256 key size, so the whole digest serves as the
  // key.
  uint8_t key[kVQSha256DigestSize];
  uint8_t vector_digest[kVQSha256DigestSize];  // the vector is its first 16 bytes

  // Reads kVQKeyWordSize bytes without a check, so key_word must be non-null and complete. The
  // first half determines only the key and the second half only the vector.
  explicit DerivedKey(const uint8_t* key_word) {
    VQ_MES_SHA256(key_word, kHalfKeyWord, key);
    VQ_MES_SHA256(key_word + kHalfKeyWord, kHalfKeyWord, vector_digest);
  }
  ~DerivedKey() {
    VQSecureZero(key, sizeof key);
    VQSecureZero(vector_digest, sizeof vector_digest);
  }
  DerivedKey(const DerivedKey&) = delete;
  DerivedKey& operator=(const DerivedKey&) = delete;
};

// A key word that is wiped when it goes out of scope.
struct KeyWord {
  uint8_t bytes[kVQKeyWordSize];
  ~KeyWord() { VQSecureZero(bytes, sizeof bytes); }
};

}  // namespace

void VQ_MES_AES_CBC_EncryptWord(uint8_t* data, uint32_t length, uint8_t fill,
                                const uint8_t* key_word, uint32_t* result_length) {
  // Derived afresh for each call because the CBC routine overwrites the first 16 bytes of
  // vector_digest with the last ciphertext block; a second operation on the same object would
  // start from the wrong vector.
  DerivedKey derived(key_word);
  // With fill 0, 5 bytes of data grow to 16 by eleven bytes of value 10, so the caller's buffer
  // must have that room.
  VQ_MES_AES_CBC_Encrypt(data, length, fill, derived.key, derived.vector_digest, result_length);
}

int VQ_MES_AES_CBC_DecryptWord(uint8_t* data, uint32_t length, const uint8_t* key_word,
                               uint32_t* result_length) {
  DerivedKey derived(key_word);
  // For 16 bytes, a last decrypted byte of 10 removes 11 and leaves 5; a last byte of 16 would
  // claim 17, so data is zeroed and 1 is returned.
  return VQ_MES_AES_CBC_Decrypt(data, length, derived.key, derived.vector_digest, result_length);
}

VQEnvelopeStatus AesEncryption(const VQKeyMaterial& material, uint8_t* data, uint32_t length,
                               uint8_t fill, const uint8_t* key_word, uint32_t* result_length,
                               uint32_t first, uint32_t second) {
  // A null data pointer is refused even for length 0, and result_length is then left unwritten.
  if (data == nullptr || key_word == nullptr || result_length == nullptr) {
    return kVQEnvelopeMissingArgument;
  }
  KeyWord word;
  // Decryption must be given the same material, selector pair and key_word to arrive at this key
  // word again.
  VQMakeKeyWord(material, first, second, key_word, word.bytes);
  VQ_MES_AES_CBC_EncryptWord(data, length, fill, word.bytes, result_length);
  return kVQEnvelopeDone;
}

VQEnvelopeStatus AesDecryption(const VQKeyMaterial& material, uint8_t* data, uint32_t length,
                               const uint8_t* key_word, uint32_t* result_length, uint32_t first,
                               uint32_t second) {
  if (data == nullptr || key_word == nullptr || result_length == nullptr) {
    return kVQEnvelopeMissingArgument;
  }
  KeyWord word;
  VQMakeKeyWord(material, first, second, key_word, word.bytes);
  // Done means only that the last byte's claim fits the length, not that the key was right. Length
  // 0 gives kVQEnvelopeBadFill, which is why VQReadEnvelopeText skips this call for an empty text.
  return VQ_MES_AES_CBC_DecryptWord(data, length, word.bytes, result_length) == 0
             ? kVQEnvelopeDone
             : kVQEnvelopeBadFill;
}

VQEnvelopeStatus AesEncryption(uint8_t* data, uint32_t length, uint8_t fill,
                               const uint8_t* key_word, uint32_t* result_length, uint32_t first,
                               uint32_t second) {
  const VQKeyMaterial* material = VQKeyMaterialInForce();
  // Tested before the arguments, so this status wins when a pointer is missing as well.
  if (material == nullptr) return kVQEnvelopeNoKeyMaterial;
  return AesEncryption(*material, data, length, fill, key_word, result_length, first, second);
}

VQEnvelopeStatus AesDecryption(uint8_t* data, uint32_t length, const uint8_t* key_word,
                               uint32_t* result_length, uint32_t first, uint32_t second) {
  const VQKeyMaterial* material = VQKeyMaterialInForce();
  if (material == nullptr) return kVQEnvelopeNoKeyMaterial;
  return AesDecryption(*material, data, length, key_word, result_length, first, second);
}

// Returns the selected row's own material, not the derived AES key. The pointer refers to the
// material in force and is not the caller's to free or wipe.
const uint8_t* GetAesKey(uint32_t first, uint32_t second) {
  const VQKeyMaterial* material = VQKeyMaterialInForce();
  if (material == nullptr) return nullptr;
  return material->rows[VQSelectKeyRow(*material, first, second)].material;
}
