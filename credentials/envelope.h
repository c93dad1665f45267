// The password envelope's cipher layer: key word from a selector pair, AES key and vector from
// the key word's SHA-256 digests, and AES-256-CBC with the fill rule.
#pragma once

#include <cstdint>

#include "credentials/key-material.h"

// Outcome of an envelope operation.
enum VQEnvelopeStatus : int32_t {
  kVQEnvelopeDone = 0,
  kVQEnvelopeMissingArgument = 1,  // nothing was done
  kVQEnvelopeNoKeyMaterial = 2,    // the key-material setting is refused; nothing was done
  kVQEnvelopeBadFill = 3,          // decrypted data claims more fill than it has; data wiped
};

// Key material (20 bytes, in table order) of the row that the selector pair picks from the key
// material in force; the end row for first = 0. Nothing while the key-material setting is refused.
const uint8_t* GetAesKey(uint32_t first, uint32_t second);

// Encrypts length bytes of data in place under the key word of the selector pair (key_word, 20
// bytes, is the default key word, used as it is when first is 0). fill 0 adds the fill, so
// data needs room for length + 16 bytes. Stores the encrypted length in result_length.
VQEnvelopeStatus AesEncryption(uint8_t* data, uint32_t length, uint8_t fill,
                               const uint8_t* key_word, uint32_t* result_length, uint32_t first,
                               uint32_t second);

// Decrypts length bytes of data in place as AesEncryption encrypted them and removes the fill;
// stores the plaintext length in result_length.
VQEnvelopeStatus AesDecryption(uint8_t* data, uint32_t length, const uint8_t* key_word,
                               uint32_t* result_length, uint32_t first, uint32_t second);

// The same two operations with the given key material instead of the one in force.
VQEnvelopeStatus AesEncryption(const VQKeyMaterial& material, uint8_t* data, uint32_t length,
                               uint8_t fill, const uint8_t* key_word, uint32_t* result_length,
                               uint32_t first, uint32_t second);
VQEnvelopeStatus AesDecryption(const VQKeyMaterial& material, uint8_t* data, uint32_t length,
                               const uint8_t* key_word, uint32_t* result_length, uint32_t first,
                               uint32_t second);

// AES-256-CBC encryption of data in place with the key SHA-256(key_word[0..9]) and the vector
// made of the first 16 bytes of SHA-256(key_word[10..19]).
void VQ_MES_AES_CBC_EncryptWord(uint8_t* data, uint32_t length, uint8_t fill,
                                const uint8_t* key_word, uint32_t* result_length);

// The matching decryption with removal of the fill; returns VQ_MES_AES_CBC_Decrypt's result
// (1 when the fill is impossible).
int VQ_MES_AES_CBC_DecryptWord(uint8_t* data, uint32_t length, const uint8_t* key_word,
                               uint32_t* result_length);
