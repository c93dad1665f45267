// AES block cipher with 128-, 192- and 256-bit keys: key expansion, the equivalent inverse
// cipher's key, and one-block encryption and decryption on big-endian words.
#pragma once

#include <cstdint>

// Expanded key of one operation, owned by the caller.
struct VQAesKeySchedule {
  uint32_t rounds;          // 10, 12 or 14
  uint32_t key_words;       // 4, 6 or 8
  uint32_t round_keys[60];  // 4 x (rounds + 1) words in use
};

// Block routine of the chaining functions: transforms four block words in place.
using VQAesBlockRoutine = void (*)(const VQAesKeySchedule* schedule, uint32_t* block);

// Expands a 16-, 24- or 32-byte key into schedule and returns 0; any other length returns 1
// and leaves schedule unfilled.
int VQ_MES_AES_set_key(VQAesKeySchedule* schedule, const uint8_t* key, uint32_t key_length);

// Turns an expanded encryption key in place into the key of the equivalent inverse cipher. A
// record whose round count is not 2 to 14 (for example a zeroed one set_key refused) is left
// as it is.
void VQ_MES_AES_convert_key(VQAesKeySchedule* schedule);

// Encrypts four block words in place with an expanded key.
void VQ_MES_AES_encrypt(const VQAesKeySchedule* schedule, uint32_t* block);

// Decrypts four block words in place with a converted key.
void VQ_MES_AES_decrypt(const VQAesKeySchedule* schedule, uint32_t* block);
