// AES block cipher on big-endian words with round tables: key expansion, the equivalent inverse
// cipher's key and one-block encryption and decryption.
#include "credentials/aes.h"

#include "credentials/aes-tables-internal.h"
#include "credentials/byte-order-internal.h"
#include "credentials/secure-zero.h"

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

// True when the record's round count keeps every round key it implies inside the schedule.
// A record set_key refused holds whatever it held before, so the count is never trusted.
bool HasUsableRounds(const VQAesKeySchedule* schedule) {
  return schedule->rounds >= 2 && schedule->rounds <= 14;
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

// One column of a middle round: the four bytes that ShiftRows (or its inverse) brings into the
// column, through the four round tables, plus the round-key word.
inline uint32_t Column(const std::array<std::array<uint32_t, 256>, 4>& tables, uint32_t a,
                       uint32_t b, uint32_t c, uint32_t d, uint32_t round_key) {
  return tables[0][a >> 24] ^ tables[1][(b >> 16) & 0xff] ^ tables[2][(c >> 8) & 0xff] ^
         tables[3][d & 0xff] ^ round_key;
}

// One column of the last round: substitution and row shift without column mixing.
inline uint32_t LastColumn(const std::array<uint8_t, 256>& box, uint32_t a, uint32_t b, uint32_t c,
                           uint32_t d, uint32_t round_key) {
  return ((uint32_t{box[a >> 24]} << 24) | (uint32_t{box[(b >> 16) & 0xff]} << 16) |
          (uint32_t{box[(c >> 8) & 0xff]} << 8) | uint32_t{box[d & 0xff]}) ^
         round_key;
}

// Middle encryption round from s into t: column c takes row r from column c + r.
[[gnu::always_inline]] inline void EncryptRound(const uint32_t* s, uint32_t* t,
                                                const uint32_t* rk) {
  t[0] = Column(kEncryptTables, s[0], s[1], s[2], s[3], rk[0]);
  t[1] = Column(kEncryptTables, s[1], s[2], s[3], s[0], rk[1]);
  t[2] = Column(kEncryptTables, s[2], s[3], s[0], s[1], rk[2]);
  t[3] = Column(kEncryptTables, s[3], s[0], s[1], s[2], rk[3]);
}

// Middle decryption round from s into t: column c takes row r from column c - r.
[[gnu::always_inline]] inline void DecryptRound(const uint32_t* s, uint32_t* t,
                                                const uint32_t* rk) {
  t[0] = Column(kDecryptTables, s[0], s[3], s[2], s[1], rk[0]);
  t[1] = Column(kDecryptTables, s[1], s[0], s[3], s[2], rk[1]);
  t[2] = Column(kDecryptTables, s[2], s[1], s[0], s[3], rk[2]);
  t[3] = Column(kDecryptTables, s[3], s[2], s[1], s[0], rk[3]);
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
  if (!HasUsableRounds(schedule)) return;  // not an expanded key: the record stays as it is
  uint32_t* w = schedule->round_keys;
  for (uint32_t i = 4; i < 4 * schedule->rounds; ++i) w[i] = InvMixColumn(w[i]);
}

void VQ_MES_AES_encrypt(const VQAesKeySchedule* schedule, uint32_t* block) {
  const uint32_t* rk = schedule->round_keys;
  const uint32_t rounds = schedule->rounds;
  if (!HasUsableRounds(schedule)) return;  // not an expanded key: the block stays as it is
  uint32_t s[4] = {block[0] ^ rk[0], block[1] ^ rk[1], block[2] ^ rk[2], block[3] ^ rk[3]};
  uint32_t t[4];
  // Two rounds per pass (10, 12 and 14 are even), the last of them without column mixing.
  for (uint32_t round = 1; round + 1 < rounds; round += 2) {
    EncryptRound(s, t, rk + 4 * round);
    EncryptRound(t, s, rk + 4 * (round + 1));
  }
  EncryptRound(s, t, rk + 4 * (rounds - 1));
  rk += 4 * rounds;
  block[0] = LastColumn(kSbox, t[0], t[1], t[2], t[3], rk[0]);
  block[1] = LastColumn(kSbox, t[1], t[2], t[3], t[0], rk[1]);
  block[2] = LastColumn(kSbox, t[2], t[3], t[0], t[1], rk[2]);
  block[3] = LastColumn(kSbox, t[3], t[0], t[1], t[2], rk[3]);
  // The intermediate states are the block mixed with key words.
  VQSecureZeroWords(s, 4);
  VQSecureZeroWords(t, 4);
}

void VQ_MES_AES_decrypt(const VQAesKeySchedule* schedule, uint32_t* block) {
  const uint32_t* rk = schedule->round_keys;
  const uint32_t rounds = schedule->rounds;
  if (!HasUsableRounds(schedule)) return;  // not an expanded key: the block stays as it is
  const uint32_t* last = rk + 4 * rounds;
  uint32_t s[4] = {block[0] ^ last[0], block[1] ^ last[1], block[2] ^ last[2], block[3] ^ last[3]};
  uint32_t t[4];
  // Round keys from the last to the first, two rounds per pass, the final one without mixing.
  for (uint32_t round = rounds - 1; round > 1; round -= 2) {
    DecryptRound(s, t, rk + 4 * round);
    DecryptRound(t, s, rk + 4 * (round - 1));
  }
  DecryptRound(s, t, rk + 4);
  block[0] = LastColumn(kInverseSbox, t[0], t[3], t[2], t[1], rk[0]);
  block[1] = LastColumn(kInverseSbox, t[1], t[0], t[3], t[2], rk[1]);
  block[2] = LastColumn(kInverseSbox, t[2], t[1], t[0], t[3], rk[2]);
  block[3] = LastColumn(kInverseSbox, t[3], t[2], t[1], t[0], rk[3]);
  VQSecureZeroWords(s, 4);
  VQSecureZeroWords(t, 4);
}
