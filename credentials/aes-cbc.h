// Cipher block chaining over a buffer in place, and the AES-256 entry points that add the fill
// on encryption and remove it on decryption.
#pragma once

#include <cstdint>

#include "credentials/aes.h"

// CBC encryption of the whole 16-byte blocks of input into output (may be the same buffer) with
// block (normally VQ_MES_AES_encrypt); a tail of length % 16 bytes is neither read nor written.
// vector (16 bytes, in and out) ends holding the last ciphertext block.
void VQ_MES_AES_cbc_encrypt_com(const VQAesKeySchedule* schedule, uint8_t* output,
                                const uint8_t* input, uint32_t length, uint8_t* vector,
                                VQAesBlockRoutine block);

// CBC decryption likewise, with block normally VQ_MES_AES_decrypt and a converted key; vector
// ends holding the last ciphertext block.
void VQ_MES_AES_cbc_decrypt_com(const VQAesKeySchedule* schedule, uint8_t* output,
                                const uint8_t* input, uint32_t length, uint8_t* vector,
                                VQAesBlockRoutine block);

// AES-256-CBC encryption of data in place under key (32 bytes) and vector (16 bytes, updated).
// fill 0 first appends p = 16 - length % 16 bytes of value p - 1, so data needs room for
// length + 16 bytes; fill non-zero encrypts length bytes as they are (a multiple of 16).
// Stores the encrypted length in result_length.
void VQ_MES_AES_CBC_Encrypt(uint8_t* data, uint32_t length, uint8_t fill, const uint8_t* key,
                            uint8_t* vector, uint32_t* result_length);

// AES-256-CBC decryption of data in place, then removal of the fill that the last byte b claims:
// the last b + 1 bytes become zero bytes and length - b - 1 is stored in result_length.
// Returns 0; returns 1 when the data cannot come from the fill rule (length 0, or b + 1 more
// than length): then every byte of data is zeroed and result_length is 0.
int VQ_MES_AES_CBC_Decrypt(uint8_t* data, uint32_t length, const uint8_t* key, uint8_t* vector,
                           uint32_t* result_length);
