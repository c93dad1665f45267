// AES block cipher on big-endian words with round tables: key expansion, the equivalent inverse
// cipher's key and one-block encryption and decryption.
#include "credentials/aes.h"

#include "credentials/aes-tables.h"
#include "credentials/byte-order.h"

using vq::credentials::LoadBigEndian;
using vq::credentials::aes::kDecryptTables;
using vq::credentials::aes::kEncryptTables;
using vq::credentials::aes::kInverseSbox;
using vq::credentials::aes::kRoundConstants;
using vq::credentials::aes::kSbox;

namespace {

constexpr uint32_t Byte(uint32_t word, int index) {
  return (word >> (24 - 8 * index)) & 0xff;
}

// SubBytes on each byte of a word.
uint32_t SubWord(uint32_t word) {
  return (uint32_t{kSbox[Byte(word, 0)]} << 24) | (uint32_t{kSbox[Byte(word, 1)]} << 16) |
         (uint32_t{kSbox[Byte(word, 2)]} << 8) | uint32_t{kSbox[Byte(word, 3)]};
}

uint32_t RotWord(uint32_t word) {
  return (word << 8) | (word >> 24);
}

// InvMixColumns of one column: the decryption tables undo SubBytes, so apply it first.
uint32_t InvMixColumn(uint32_t word) {
  return kDecryptTables[0][kSbox[Byte(word, 0)]] ^ kDecryptTables[1][kSbox[Byte(word, 1)]] ^
         kDecryptTables[2][kSbox[Byte(word, 2)]] ^ kDecryptTables[3][kSbox[Byte(word, 3)]];
}

// One middle round: column c takes byte r of column c + shift[r] (ShiftRows, or its inverse).
template <int S1, int S2, int S3>
void Round(const std::array<std::array<uint32_t, 256>, 4>& tables, const uint32_t* in,
           uint32_t* out, const uint32_t* round_key) {
  for (int c = 0; c < 4; ++c) {
    out[c] = tables[0][in[c] >> 24] ^ tables[1][(in[(c + S1) & 3] >> 16) & 0xff] ^
             tables[2][(in[(c + S2) & 3] >> 8) & 0xff] ^ tables[3][in[(c + S3) & 3] & 0xff] ^
             round_key[c];
  }
}

// The last round: substitution and row shift without column mixing.
template <int S1, int S2, int S3>
void LastRound(const std::array<uint8_t, 256>& box, const uint32_t* in, uint32_t* out,
               const uint32_t* round_key) {
  for (int c = 0; c < 4; ++c) {
    out[c] = ((uint32_t{box[in[c] >> 24]} << 24) |
              (uint32_t{box[(in[(c + S1) & 3] >> 16) & 0xff]} << 16) |
              (uint32_t{box[(in[(c + S2) & 3] >> 8) & 0xff]} << 8) |
              uint32_t{box[in[(c + S3) & 3] & 0xff]}) ^
             round_key[c];
  }
}

}  // namespace

int VQ_MES_AES_set_key(VQAesKeySchedule* schedule, const uint8_t* key, uint32_t key_length) {
  uint32_t rounds = 0;
  switch (key_length) {
    case 16:
      rounds = 10;
      break;
    case 24:
      rounds = 12;
      break;
    case 32:
      rounds = 14;
      break;
    default:
      return 1;
  }
  const uint32_t nk = key_length / 4;
  schedule->rounds = rounds;
  schedule->key_words = nk;
  uint32_t* w = schedule->round_keys;
  for (uint32_t i = 0; i < nk; ++i) w[i] = LoadBigEndian(key + 4 * i);
  for (uint32_t i = nk; i < 4 * (rounds + 1); ++i) {
    uint32_t temp = w[i - 1];
    if (i % nk == 0) {
      temp = SubWord(RotWord(temp)) ^ (uint32_t{kRoundConstants[i / nk - 1]} << 24);
    } else if (nk == 8 && i % 8 == 4) {
      temp = SubWord(temp);
    }
    w[i] = w[i - nk] ^ temp;
  }
  return 0;
}

void VQ_MES_AES_convert_key(VQAesKeySchedule* schedule) {
  uint32_t* w = schedule->round_keys;
  for (uint32_t i = 4; i < 4 * schedule->rounds; ++i) w[i] = InvMixColumn(w[i]);
}

void VQ_MES_AES_encrypt(const VQAesKeySchedule* schedule, uint32_t* block) {
  const uint32_t* rk = schedule->round_keys;
  uint32_t s[4], t[4];
  for (int c = 0; c < 4; ++c) s[c] = block[c] ^ rk[c];
  for (uint32_t round = 1; round < schedule->rounds; round += 2) {
    Round<1, 2, 3>(kEncryptTables, s, t, rk + 4 * round);
    if (round + 1 == schedule->rounds) {
      LastRound<1, 2, 3>(kSbox, t, block, rk + 4 * (round + 1));
      return;
    }
    Round<1, 2, 3>(kEncryptTables, t, s, rk + 4 * (round + 1));
  }
  // Not reached for 10, 12 or 14 rounds: the loop ends on an odd round count only.
  LastRound<1, 2, 3>(kSbox, s, block, rk + 4 * schedule->rounds);
}

void VQ_MES_AES_decrypt(const VQAesKeySchedule* schedule, uint32_t* block) {
  const uint32_t* rk = schedule->round_keys;
  const uint32_t rounds = schedule->rounds;
  uint32_t s[4], t[4];
  for (int c = 0; c < 4; ++c) s[c] = block[c] ^ rk[4 * rounds + c];
  for (int round = static_cast<int>(rounds) - 1; round > 0; round -= 2) {
    Round<3, 2, 1>(kDecryptTables, s, t, rk + 4 * round);
    if (round == 1) {
      LastRound<3, 2, 1>(kInverseSbox, t, block, rk);
      return;
    }
    Round<3, 2, 1>(kDecryptTables, t, s, rk + 4 * (round - 1));
  }
  LastRound<3, 2, 1>(kInverseSbox, s, block, rk);
}
