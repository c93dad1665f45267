// Tests of the AES block cipher and CBC chaining: the standards' examples, the fill rule and its
// removal, the chaining vector, and the outcome of a fill that claims more bytes than there are.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "credentials/aes-cbc.h"
#include "credentials/aes.h"
#include "tests/credentials/test-bytes.h"

namespace {

using vq::credentials::testing::Bytes;
using vq::credentials::testing::FromHex;
using vq::credentials::testing::ToHex;

// Packs 16 bytes into four words, most significant byte first: 00 11 22 33 becomes 0x00112233. The
// block functions take their block in this form.
void ToWords(const Bytes& bytes, uint32_t* words) {
  for (int i = 0; i < 4; ++i) {
    words[i] = (uint32_t{bytes[4 * i]} << 24) | (uint32_t{bytes[4 * i + 1]} << 16) |
               (uint32_t{bytes[4 * i + 2]} << 8) | bytes[4 * i + 3];
  }
}

// The inverse of ToWords, as hex. Byte 5, for example, is word 1 shifted right by 16.
std::string WordsHex(const uint32_t* words) {
  Bytes bytes(16);
  for (int i = 0; i < 16; ++i) bytes[i] = static_cast<uint8_t>(words[i / 4] >> (24 - 8 * (i % 4)));
  return ToHex(bytes);
}

struct BlockExample {
  const char* key;
  const char* plaintext;
  const char* ciphertext;
  uint32_t rounds;
  uint32_t last_word;  // the last word of the expanded key
};

class CredentialsAesBlock : public ::testing::TestWithParam<BlockExample> {};

TEST_P(CredentialsAesBlock, EncryptsAndDecryptsTheExampleBlock) {
  const BlockExample& e = GetParam();
  const Bytes key = FromHex(e.key);
  VQAesKeySchedule schedule;
  ASSERT_EQ(VQ_MES_AES_set_key(&schedule, key.data(), static_cast<uint32_t>(key.size())), 0);
  EXPECT_EQ(schedule.rounds, e.rounds);
  EXPECT_EQ(schedule.key_words, key.size() / 4);
  // The expanded key has four words for each round plus four more, so its last index is 4 * rounds
  // + 3: 43 for 10 rounds, 59 for 14. It has to be checked before the conversion below changes the
  // schedule.
  EXPECT_EQ(schedule.round_keys[4 * e.rounds + 3], e.last_word);
  uint32_t block[4];
  ToWords(FromHex(e.plaintext), block);
  VQ_MES_AES_encrypt(&schedule, block);
  EXPECT_EQ(WordsHex(block), e.ciphertext);
  // The block now holds the ciphertext, so decrypting it with the converted schedule must give the
  // plaintext back.
  VQ_MES_AES_convert_key(&schedule);
  VQ_MES_AES_decrypt(&schedule, block);
  EXPECT_EQ(WordsHex(block), e.plaintext);
}

// FIPS-197 appendix B and C.1 to C.3 (the last words from its key-expansion appendix A and C).
INSTANTIATE_TEST_SUITE_P(
    Fips197, CredentialsAesBlock,
    ::testing::Values(
        BlockExample{"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
                     "3925841d02dc09fbdc118597196a0b32", 10, 0xb6630ca6},
        BlockExample{"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
                     "69c4e0d86a7b0430d8cdb78070b4c55a", 10, 0x4d2b30c5},
        BlockExample{"000102030405060708090a0b0c0d0e0f1011121314151617",
                     "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191", 12,
                     0xe3a41d5d},
        BlockExample{"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
                     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089", 14,
                     0x6d68de36}));

TEST(CredentialsAes, KeyLengthsOtherThan16_24_32AreRefused) {
  // As long as the largest length tried, so even a call that did read the key would stay inside
  // the buffer.
  const Bytes key(64, 0x42);
  for (uint32_t length : {0u, 8u, 15u, 17u, 20u, 31u, 33u, 64u}) {
    VQAesKeySchedule schedule;
    // The pattern makes a write visible: a refused call must leave the round count at 0xA5A5A5A5.
    std::memset(&schedule, 0xA5, sizeof schedule);
    EXPECT_EQ(VQ_MES_AES_set_key(&schedule, key.data(), length), 1) << length;
    EXPECT_EQ(schedule.rounds, 0xA5A5A5A5u) << "record left unfilled for " << length;
  }
}

TEST(CredentialsAes, RecordWithoutAUsableRoundCountIsLeftAlone) {
  // A record set_key refused keeps whatever it held; its round count must not drive the
  // conversion, the block operations, or writes past the schedule into what follows it.
  struct Guarded {
    VQAesKeySchedule schedule;
    // Sits behind the schedule so that a write running past its end changes these words and fails
    // the comparison with the earlier copy.
    uint32_t after[64];
  };
  const Bytes key(20, 0x42);
  // AES uses 10, 12 or 14 rounds. The values lie below and above that range, with 15 just over the
  // largest, and include the fill pattern and the largest 32-bit number.
  for (uint32_t rounds : {0u, 1u, 15u, 16u, 60u, 0xA5A5A5A5u, 0xFFFFFFFFu}) {
    Guarded record;
    std::memset(&record, 0xA5, sizeof record);
    ASSERT_EQ(VQ_MES_AES_set_key(&record.schedule, key.data(), 20), 1);
    // Set after the refused call, so each count is tried on a record that never received a key.
    record.schedule.rounds = rounds;
    Guarded before;
    // The snapshot covers schedule and guard words together, so one comparison shows that the
    // conversion wrote to neither.
    std::memcpy(&before, &record, sizeof record);
    VQ_MES_AES_convert_key(&record.schedule);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0) << "rounds " << rounds;
    const uint32_t given[4] = {1, 2, 3, 4};
    uint32_t block[4] = {1, 2, 3, 4};
    VQ_MES_AES_encrypt(&record.schedule, block);
    // Both block operations must return the block as given; the same array serves for both because
    // the first must not have changed it.
    EXPECT_EQ(std::memcmp(block, given, sizeof block), 0) << "rounds " << rounds;
    VQ_MES_AES_decrypt(&record.schedule, block);
    EXPECT_EQ(std::memcmp(block, given, sizeof block), 0) << "rounds " << rounds;
  }
}

// SP 800-38A F.2.5 and F.2.6, CBC-AES256.
const char kSpKey[] = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
const char kSpVector[] = "000102030405060708090a0b0c0d0e0f";
const char kSpPlaintext[] =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const char kSpCiphertext[] =
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";

TEST(CredentialsAesCbc, Sp800_38aEncryptionInPlaceWithFillFlagSet) {
  Bytes data = FromHex(kSpPlaintext);
  Bytes vector = FromHex(kSpVector);
  uint32_t length = 0;
  // The temporary key bytes live until the end of the full expression, so the pointer stays valid
  // for the whole call.
  VQ_MES_AES_CBC_Encrypt(data.data(), 64, 1, FromHex(kSpKey).data(), vector.data(), &length);
  EXPECT_EQ(length, 64u);
  EXPECT_EQ(ToHex(data), kSpCiphertext);
  // 64 bytes are 128 hex digits, so the digits from 96 on are the last 16 bytes.
  EXPECT_EQ(ToHex(vector), std::string(kSpCiphertext).substr(96)) << "last ciphertext block";
}

TEST(CredentialsAesCbc, Sp800_38aDecryptionInPlace) {
  // Through the chaining routine: exactly the standard's plaintext.
  VQAesKeySchedule schedule;
  VQ_MES_AES_set_key(&schedule, FromHex(kSpKey).data(), 32);
  VQ_MES_AES_convert_key(&schedule);
  Bytes data = FromHex(kSpCiphertext);
  Bytes vector = FromHex(kSpVector);
  VQ_MES_AES_cbc_decrypt_com(&schedule, data.data(), data.data(), 64, vector.data(),
                             VQ_MES_AES_decrypt);
  EXPECT_EQ(ToHex(data), kSpPlaintext);
  // Decryption too leaves the last ciphertext block in the vector, although the in-place output
  // has already replaced it in the buffer.
  EXPECT_EQ(ToHex(vector), std::string(kSpCiphertext).substr(96));

  // Through the entry point: its last byte 0x10 is taken as fill, 17 bytes of it.
  data = FromHex(kSpCiphertext);
  // The first pass changed the vector, so it is set back to the starting value.
  vector = FromHex(kSpVector);
  uint32_t length = 0;
  EXPECT_EQ(VQ_MES_AES_CBC_Decrypt(data.data(), 64, FromHex(kSpKey).data(), vector.data(), &length),
            0);
  EXPECT_EQ(length, 47u);
  // The 47 bytes kept are 94 hex digits; the 17 bytes taken as fill come back as 34 zero digits.
  EXPECT_EQ(ToHex(data), std::string(kSpPlaintext).substr(0, 94) + std::string(34, '0'));
}

// Fill rule: p = 16 - length % 16 bytes of value p - 1, checked by raw decryption; the entry
// point's decryption restores the length and zeroes the fill.
TEST(CredentialsAesCbc, FillRuleAndItsRemoval) {
  const Bytes key = FromHex(kSpKey);
  // Sizes on both sides of the block boundaries, plus the empty input, which encrypts to one block
  // of pure fill.
  for (uint32_t size : {0u, 1u, 5u, 15u, 16u, 17u, 31u, 32u, 100u}) {
    // Fill adds at most 16 bytes, so the caller's buffer needs that much room beyond the text.
    Bytes data(size + 16, 0xEE);
    for (uint32_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>('a' + i % 26);
    const Bytes plain(data.begin(), data.begin() + size);
    Bytes vector = FromHex(kSpVector);
    uint32_t encrypted = 0;
    VQ_MES_AES_CBC_Encrypt(data.data(), size, 0, key.data(), vector.data(), &encrypted);
    // Size 5 gets 11 bytes of value 10. Size 16 gets a whole extra block, 16 bytes of value 15,
    // because some fill is added even to full blocks; otherwise its removal would take text for
    // fill.
    const uint32_t fill = 16 - size % 16;
    ASSERT_EQ(encrypted, size + fill) << size;
    EXPECT_EQ(ToHex(vector), ToHex(Bytes(data.begin() + encrypted - 16, data.begin() + encrypted)));

    // A copy, because the entry point below needs the ciphertext in data untouched.
    Bytes raw(data.begin(), data.begin() + encrypted);
    VQAesKeySchedule schedule;
    VQ_MES_AES_set_key(&schedule, key.data(), 32);
    VQ_MES_AES_convert_key(&schedule);
    vector = FromHex(kSpVector);
    // The chaining routine does not remove fill, so the bytes the encryption added can be seen
    // here.
    VQ_MES_AES_cbc_decrypt_com(&schedule, raw.data(), raw.data(), encrypted, vector.data(),
                               VQ_MES_AES_decrypt);
    Bytes filled = plain;
    filled.insert(filled.end(), fill, static_cast<uint8_t>(fill - 1));
    EXPECT_EQ(raw, filled) << size;

    vector = FromHex(kSpVector);
    // 99 is none of the sizes tried, so a length that was never written would fail the check.
    uint32_t plain_length = 99;
    EXPECT_EQ(
        VQ_MES_AES_CBC_Decrypt(data.data(), encrypted, key.data(), vector.data(), &plain_length),
        0);
    EXPECT_EQ(plain_length, size);
    Bytes expected = plain;
    // The buffer keeps its encrypted length; only the reported length shrinks, and the former fill
    // reads as zeros.
    expected.insert(expected.end(), fill, 0);
    EXPECT_EQ(Bytes(data.begin(), data.begin() + encrypted), expected) << size;
  }
}

TEST(CredentialsAesCbc, ChainingTouchesOnlyWholeBlocks) {
  VQAesKeySchedule schedule;
  VQ_MES_AES_set_key(&schedule, FromHex(kSpKey).data(), 32);
  // Below 16 bytes there is no whole block, so data and vector must both stay as they were. The
  // schedule can stay unconverted for the decryption call, since no block goes through it.
  for (uint32_t length : {0u, 1u, 15u}) {
    Bytes data(16, 0x33);
    Bytes vector = FromHex(kSpVector);
    VQ_MES_AES_cbc_encrypt_com(&schedule, data.data(), data.data(), length, vector.data(),
                               VQ_MES_AES_encrypt);
    EXPECT_EQ(data, Bytes(16, 0x33)) << length;
    EXPECT_EQ(ToHex(vector), kSpVector) << length;
    VQ_MES_AES_cbc_decrypt_com(&schedule, data.data(), data.data(), length, vector.data(),
                               VQ_MES_AES_decrypt);
    EXPECT_EQ(data, Bytes(16, 0x33)) << length;
    EXPECT_EQ(ToHex(vector), kSpVector) << length;
  }
  // 20 bytes with the fill flag set: one block encrypted, the 4-byte tail left as it was.
  Bytes data = FromHex(kSpPlaintext);
  Bytes vector = FromHex(kSpVector);
  uint32_t length = 0;
  VQ_MES_AES_CBC_Encrypt(data.data(), 20, 1, FromHex(kSpKey).data(), vector.data(), &length);
  EXPECT_EQ(length, 20u);
  EXPECT_EQ(ToHex(data).substr(0, 32), std::string(kSpCiphertext).substr(0, 32));
  // Compares everything after the first block, so the bytes past the 20 given are shown to be
  // untouched as well as the tail.
  EXPECT_EQ(ToHex(data).substr(32), std::string(kSpPlaintext).substr(32));
}

// A decrypted last byte b with b + 1 > length cannot come from the fill rule: decryption reports
// it, wipes the buffer and gives length 0 instead of reaching before the buffer.
TEST(CredentialsAesCbc, ImpossibleFillIsReportedAndWiped) {
  const Bytes key = FromHex(kSpKey);
  // The limit is b + 1 equal to the length. In one block, 15 claims all 16 bytes and gives a valid
  // length 0, while 16 claims 17 and is refused. In two blocks, 31 still fits, 32 does not, and 16
  // leaves 32 - 17 = 15.
  const struct {
    uint32_t blocks;
    uint8_t last;
    int status;
    uint32_t length;
  } cases[] = {{1, 15, 0, 0}, {1, 16, 1, 0}, {1, 255, 1, 0},
               {2, 31, 0, 0}, {2, 32, 1, 0}, {2, 16, 0, 15}};
  for (const auto& c : cases) {
    Bytes data(16 * c.blocks, 0x61);
    data.back() = c.last;
    Bytes vector = FromHex(kSpVector);
    uint32_t length = 0;
    // The fill flag keeps the encryption from adding a block of its own, so the chosen last byte
    // is the one decryption reads as the fill count.
    VQ_MES_AES_CBC_Encrypt(data.data(), 16 * c.blocks, 1, key.data(), vector.data(), &length);
    vector = FromHex(kSpVector);
    // A preset that no case expects, so a reported 0 must have been written by the call.
    length = 1234;
    EXPECT_EQ(
        VQ_MES_AES_CBC_Decrypt(data.data(), 16 * c.blocks, key.data(), vector.data(), &length),
        c.status)
        << int{c.last};
    EXPECT_EQ(length, c.length) << int{c.last};
    if (c.status != 0) {
      EXPECT_EQ(data, Bytes(16 * c.blocks, 0)) << int{c.last};
    }
  }
  // Zero length has no last byte to read a count from: it is reported like an impossible fill, and
  // the byte at the pointer must stay as it is.
  uint8_t nothing[1] = {0x77};
  Bytes vector = FromHex(kSpVector);
  uint32_t length = 1234;
  EXPECT_EQ(VQ_MES_AES_CBC_Decrypt(nothing, 0, key.data(), vector.data(), &length), 1);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(nothing[0], 0x77);
}

}  // namespace
