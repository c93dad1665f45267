// Cipher block chaining over a buffer in place, and the AES-256 entry points with the fill rule.
#include "credentials/aes-cbc.h"

#include <cstring>

#include "credentials/byte-order-internal.h"
#include "credentials/secure-zero.h"

using vq::credentials::LoadBigEndian;
using vq::credentials::StoreBigEndian;

namespace {

constexpr uint32_t kBlockSize = 16;
constexpr uint32_t kAes256KeySize = 32;

void LoadBlock(const uint8_t* bytes, uint32_t* words) {
  for (int i = 0; i < 4; ++i) words[i] = LoadBigEndian(bytes + 4 * i);
}

void StoreBlock(const uint32_t* words, uint8_t* bytes) {
  for (int i = 0; i < 4; ++i) StoreBigEndian(words[i], bytes + 4 * i);
}

}  // namespace

void VQ_MES_AES_cbc_encrypt_com(const VQAesKeySchedule* schedule, uint8_t* output,
                                const uint8_t* input, uint32_t length, uint8_t* vector,
                                VQAesBlockRoutine block) {
  // words holds plaintext and chain plaintext mixed with the vector: both are wiped at the end.
  uint32_t chain[4], words[4];
  LoadBlock(vector, chain);
  for (uint32_t offset = 0; length - offset >= kBlockSize && offset < length;
       offset += kBlockSize) {
    LoadBlock(input + offset, words);
    for (int i = 0; i < 4; ++i) chain[i] ^= words[i];
    block(schedule, chain);
    StoreBlock(chain, output + offset);
  }
  StoreBlock(chain, vector);
  VQSecureZero(words, sizeof words);
  VQSecureZero(chain, sizeof chain);
}

void VQ_MES_AES_cbc_decrypt_com(const VQAesKeySchedule* schedule, uint8_t* output,
                                const uint8_t* input, uint32_t length, uint8_t* vector,
                                VQAesBlockRoutine block) {
  // words holds each decrypted block: it is wiped at the end.
  uint32_t chain[4], cipher[4], words[4];
  LoadBlock(vector, chain);
  for (uint32_t offset = 0; length - offset >= kBlockSize && offset < length;
       offset += kBlockSize) {
    LoadBlock(input + offset, cipher);
    for (int i = 0; i < 4; ++i) words[i] = cipher[i];
    block(schedule, words);
    for (int i = 0; i < 4; ++i) words[i] ^= chain[i];
    StoreBlock(words, output + offset);
    for (int i = 0; i < 4; ++i) chain[i] = cipher[i];
  }
  StoreBlock(chain, vector);
  VQSecureZero(words, sizeof words);
}

void VQ_MES_AES_CBC_Encrypt(uint8_t* data, uint32_t length, uint8_t fill, const uint8_t* key,
                            uint8_t* vector, uint32_t* result_length) {
  VQAesKeySchedule schedule;
  std::memset(&schedule, 0, sizeof schedule);
  uint32_t encrypted_length = length;
  if (fill == 0) {
    encrypted_length = (length & ~(kBlockSize - 1)) + kBlockSize;
    const uint32_t count = encrypted_length - length;
    std::memset(data + length, static_cast<int>(count - 1), count);
  }
  *result_length = encrypted_length;
  VQ_MES_AES_set_key(&schedule, key, kAes256KeySize);
  VQ_MES_AES_cbc_encrypt_com(&schedule, data, data, encrypted_length, vector, VQ_MES_AES_encrypt);
  VQSecureZero(&schedule, sizeof schedule);
}

int VQ_MES_AES_CBC_Decrypt(uint8_t* data, uint32_t length, const uint8_t* key, uint8_t* vector,
                           uint32_t* result_length) {
  VQAesKeySchedule schedule;
  std::memset(&schedule, 0, sizeof schedule);
  VQ_MES_AES_set_key(&schedule, key, kAes256KeySize);
  VQ_MES_AES_convert_key(&schedule);
  VQ_MES_AES_cbc_decrypt_com(&schedule, data, data, length, vector, VQ_MES_AES_decrypt);
  VQSecureZero(&schedule, sizeof schedule);
  // Only the last byte is examined. One that claims more fill than there are bytes cannot come
  // from the fill rule: rather than reach before the buffer or hand out a wrong text, the whole
  // decryption is wiped and reported.
  const uint32_t claimed = length == 0 ? 1 : uint32_t{data[length - 1]} + 1;
  if (claimed > length) {
    VQSecureZero(data, length);
    *result_length = 0;
    return 1;
  }
  *result_length = length - claimed;
  std::memset(data + length - claimed, 0, claimed);
  return 0;
}
