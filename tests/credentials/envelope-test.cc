// Tests of the password envelope: the built-in key material, row selection, key words, envelope
// lengths and round trips, the "+" cut, the end-row fallback, first selector 0, and an oracle
// that rebuilds envelopes with OpenSSL's SHA-256 and AES-256-CBC.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "credentials/envelope-text.h"
#include "credentials/envelope.h"
#include "credentials/key-material.h"
#include "tests/credentials/test-bytes.h"

namespace {

using vq::credentials::testing::Bytes;
using vq::credentials::testing::FromText;
using vq::credentials::testing::ToHex;

const VQKeyMaterial& BuiltIn() {
  return VQBuiltInKeyMaterial();
}

std::string MakeEnvelope(const std::string& password, uint32_t first, uint32_t second) {
  char text[kVQEnvelopeTextSize];
  const int32_t count =
      VQMakeEnvelopeText(BuiltIn(), reinterpret_cast<const uint8_t*>(password.data()),
                         static_cast<uint32_t>(password.size()), first, second, text);
  // A refusal must be exactly -1, and a success must count the characters without the terminator.
  // The condition keeps strlen away from the buffer when the call was refused.
  EXPECT_EQ(count, count < 0 ? -1 : static_cast<int32_t>(std::strlen(text)));
  return count < 0 ? "<refused>" : std::string(text);
}

std::string ReadEnvelope(const std::string& text, uint32_t first, uint32_t second) {
  uint8_t password[kVQEnvelopePasswordSize];
  const int32_t count = VQReadEnvelopeText(
      BuiltIn(), text.c_str(), static_cast<uint32_t>(text.size()), first, second, password);
  // A negative count means nothing could be read, while a count of 0 is an empty password; the
  // marker text keeps the two apart for the tests.
  if (count < 0) return "<nothing>";
  return std::string(reinterpret_cast<const char*>(password), static_cast<size_t>(count));
}

// The envelope rebuilt from its definition with OpenSSL: key word, SHA-256 of its halves,
// AES-256-CBC of the password with the fill, upper-case hex.
std::string OracleEnvelope(const std::string& password, const uint8_t* key_word) {
  uint8_t key[32], iv_digest[32];
  SHA256(key_word, 10, key);
  // The digest has 32 bytes, but AES in CBC mode takes a 16-byte initialization vector, so OpenSSL
  // uses just the first half.
  SHA256(key_word + 10, 10, iv_digest);
  Bytes data = FromText(password);
  // The fill is 1 to 16 bytes, each holding the fill length less one. An 11-byte password gets 5
  // bytes of value 4; a 16-byte one gets a whole extra block of value 15.
  const size_t fill = 16 - data.size() % 16;
  data.insert(data.end(), fill, static_cast<uint8_t>(fill - 1));
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                          EVP_CIPHER_CTX_free);
  EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key, iv_digest);
  // OpenSSL's own padding would add a further block, and its bytes hold the full length rather
  // than the length less one. With it off and whole blocks as input, EVP_EncryptUpdate writes all
  // the output and no final call is needed.
  EVP_CIPHER_CTX_set_padding(context.get(), 0);
  Bytes out(data.size());
  int written = 0;
  EVP_EncryptUpdate(context.get(), out.data(), &written, data.data(),
                    static_cast<int>(data.size()));
  std::string hex = ToHex(out);
  for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return hex;
}

// The key word of a table row, placed by the order table, rebuilt here independently.
Bytes RowKeyWord(uint32_t row) {
  Bytes word(20);
  // Byte j of the row's material goes to the position named by entry j of the order table, so the
  // table gives targets, not sources.
  for (uint32_t j = 0; j < 20; ++j) word[AesKeyOrderTb[j]] = AesKeyTb[row].material[j];
  return word;
}

TEST(CredentialsKeyMaterial, BuiltInTableHasTheFixedLayout) {
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  // Selectors 1 to 27 have two rows each, so the pair (n, s) is at row 2 * (n - 1) + s: (5, 1) is
  // row 9. They fill rows 0 to 53.
  for (uint32_t n = 1; n <= 27; ++n) pairs.insert(pairs.end(), {{n, 0}, {n, 1}});
  pairs.insert(pairs.end(), {{28, 0}, {29, 0}, {30, 0}, {30, 1}, {31, 0}, {31, 1}, {255, 0}});
  // Seven rows follow the 54 regular ones, so the end row is row 61 and the table has 62 rows.
  // Other tests here use 61 as a literal number, so a row added to the table changes them too.
  pairs.push_back({kVQEndSelector, kVQEndSelector});
  ASSERT_EQ(pairs.size(), kVQAesKeyRowCount);
  std::set<std::string> materials;
  for (uint32_t i = 0; i < kVQAesKeyRowCount; ++i) {
    EXPECT_EQ(AesKeyTb[i].first, pairs[i].first) << "row " << i;
    EXPECT_EQ(AesKeyTb[i].second, pairs[i].second) << "row " << i;
    materials.insert(ToHex(AesKeyTb[i].material, 20));
  }
  EXPECT_EQ(materials.size(), kVQAesKeyRowCount) << "every row has its own material";
  std::set<uint32_t> positions(AesKeyOrderTb, AesKeyOrderTb + 20);
  EXPECT_EQ(positions.size(), 20u);
  // Twenty different unsigned values with 19 as the largest can only be 0 to 19, so each byte of
  // the key word is written exactly once.
  EXPECT_EQ(*positions.rbegin(), 19u);
  EXPECT_EQ(std::strlen(kVQDefaultKeyWord), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(std::isprint(kVQDefaultKeyWord[i]));
}

// A selector pair and the index of the table row it must lead to.
struct Selection {
  uint32_t first, second, row;
};

class CredentialsKeyRowSelection : public ::testing::TestWithParam<Selection> {};

TEST_P(CredentialsKeyRowSelection, PicksTheRowOrTheEndRow) {
  const Selection& s = GetParam();
  EXPECT_EQ(VQSelectKeyRow(BuiltIn(), s.first, s.second), s.row);
  // The lookup by selectors gives a row's material even for a pair without a row of its own, so
  // null is not expected for these pairs.
  ASSERT_NE(GetAesKey(s.first, s.second), nullptr);
  EXPECT_EQ(std::memcmp(GetAesKey(s.first, s.second), AesKeyTb[s.row].material, 20), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CredentialsKeyRowSelection,
    ::testing::Values(Selection{1, 0, 0}, Selection{1, 1, 1}, Selection{1, 7, 61},
                      Selection{5, 0, 8}, Selection{5, 1, 9}, Selection{5, 7, 61},
                      Selection{27, 1, 53}, Selection{28, 0, 54}, Selection{28, 1, 61},
                      Selection{29, 0, 55}, Selection{29, 5, 61}, Selection{30, 1, 57},
                      Selection{31, 0, 58}, Selection{255, 0, 60}, Selection{255, 1, 61},
                      Selection{40, 0, 61}, Selection{0, 0, 61}, Selection{0, 1, 61},
                      Selection{kVQEndSelector, 0, 61},
                      Selection{kVQEndSelector, kVQEndSelector, 61}));

TEST(CredentialsKeyWord, FirstSelectorZeroUsesTheDefaultKeyWordUnchanged) {
  const uint8_t default_word[20] = {'k', 'e', 'y', 'w', 'o', 'r', 'd', '-', 'o', 'f',
                                    '-', 't', 'h', 'e', '-', 'c', 'a', 'l', 'l', 'r'};
  uint8_t word[20];
  // With first selector 0 the caller's word is taken as it is; the 5 has no effect.
  VQMakeKeyWord(BuiltIn(), 0, 5, default_word, word);
  EXPECT_EQ(std::memcmp(word, default_word, 20), 0);
  VQMakeKeyWord(BuiltIn(), 29, 0, default_word, word);
  // Row 55 is the pair (29, 0). Its word comes from the table alone, so the default word passed in
  // leaves no trace.
  EXPECT_EQ(ToHex(word, 20), ToHex(RowKeyWord(55)));
}

TEST(CredentialsEnvelope, MatchesTheOpenSslRebuildForEverySelectorPair) {
  const std::string password = "Secret-4410";
  // The end row is left out here and reached below through 40, a selector without a row.
  for (uint32_t row = 0; row < kVQAesKeyRowCount - 1; ++row) {
    const Bytes word = RowKeyWord(row);
    EXPECT_EQ(MakeEnvelope(password, AesKeyTb[row].first, AesKeyTb[row].second),
              OracleEnvelope(password, word.data()))
        << "row " << row;
  }
  const Bytes end_word = RowKeyWord(61);
  EXPECT_EQ(MakeEnvelope(password, 40, 0), OracleEnvelope(password, end_word.data()));
  // First selector 0 takes no row at all: the default key word goes straight into the two digests.
  EXPECT_EQ(MakeEnvelope(password, 0, 0),
            OracleEnvelope(password, reinterpret_cast<const uint8_t*>(kVQDefaultKeyWord)));
}

TEST(CredentialsEnvelope, LengthsFollowTheFillRule) {
  const struct {
    size_t bytes;
    // The length is 32 * (bytes / 16 + 1) in whole-number division: 15 bytes give 32 characters,
    // 16 give 64, and 127 give 32 * 8 = 256.
    size_t characters;
  } cases[] = {{0, 32},  {1, 32},   {15, 32},   {16, 64},   {31, 64},
               {32, 96}, {64, 160}, {111, 224}, {112, 256}, {127, 256}};
  for (const auto& c : cases) {
    EXPECT_EQ(MakeEnvelope(std::string(c.bytes, 'p'), 29, 0).size(), c.characters) << c.bytes;
  }
}

// 128 bytes and more would need more than the 256-character envelope buffer: refused.
TEST(CredentialsEnvelope, PasswordsOf128BytesOrMoreAreRefused) {
  // The fill would bring 128 bytes to 144, which is 288 characters.
  EXPECT_EQ(MakeEnvelope(std::string(128, 'p'), 29, 0), "<refused>");
  EXPECT_EQ(MakeEnvelope(std::string(255, 'p'), 29, 0), "<refused>");
}

TEST(CredentialsEnvelope, RoundTripsForEveryPairAndLength) {
  // The fixed seed gives the same passwords on each run, so a failure can be repeated.
  std::mt19937 random(29);
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  for (uint32_t row = 0; row < kVQAesKeyRowCount; ++row) {
    pairs.push_back({AesKeyTb[row].first, AesKeyTb[row].second});
  }
  // These pairs have no row of their own: first selector 0 uses the default key word, and the
  // other two fall back to the end row.
  pairs.insert(pairs.end(), {{0, 0}, {0, 1}, {40, 0}, {29, 5}});
  for (const auto& [first, second] : pairs) {
    // The sizes lie on and around the block edges, up to 111, the longest password whose envelope
    // can still be read.
    for (size_t size : {0, 1, 15, 16, 17, 64, 100, 111}) {
      std::string password(size, ' ');
      for (char& c : password) {
        do {
          // The remainder is 0 to 93, so the characters run from 0x21 to 0x7E. A plus sign is
          // drawn again because reading cuts the password there.
          c = static_cast<char>(0x21 + random() % 94);  // printable ASCII
        } while (c == '+');
      }
      const std::string envelope = MakeEnvelope(password, first, second);
      ASSERT_EQ(ReadEnvelope(envelope, first, second), password)
          << "pair (" << first << ", " << second << "), " << size << " bytes";
    }
  }
  // Multi-byte UTF-8 survives as bytes.
  EXPECT_EQ(ReadEnvelope(MakeEnvelope("p\xC3\xA9\xE6\x97\xA5", 29, 0), 29, 0),
            "p\xC3\xA9\xE6\x97\xA5");
}

TEST(CredentialsEnvelope, EnvelopesOf256CharactersAreNotRead) {
  const std::string envelope = MakeEnvelope(std::string(112, 'p'), 29, 0);
  // 112 bytes are seven whole blocks, and the fill adds an eighth: 128 bytes, 256 characters, one
  // more than reading accepts.
  ASSERT_EQ(envelope.size(), 256u);
  EXPECT_EQ(ReadEnvelope(envelope, 29, 0), "<nothing>");
}

TEST(CredentialsEnvelope, PasswordEndsBeforeTheFirstPlus) {
  EXPECT_EQ(ReadEnvelope(MakeEnvelope("abc+def", 29, 0), 29, 0), "abc");
  // A leading plus gives an empty password, which is a successful read and not "<nothing>".
  EXPECT_EQ(ReadEnvelope(MakeEnvelope("+abc", 29, 0), 29, 0), "");
  // The cut is at the first plus, so what follows it is lost even if it holds another.
  EXPECT_EQ(ReadEnvelope(MakeEnvelope("a+b+c", 29, 0), 29, 0), "a");
}

TEST(CredentialsEnvelope, MissingRowsFallBackToTheEndRow) {
  const std::string end_row = MakeEnvelope("job-key", 40, 0);
  EXPECT_EQ(MakeEnvelope("job-key", 29, 5), end_row);
  EXPECT_EQ(MakeEnvelope("job-key", kVQEndSelector, kVQEndSelector), end_row);
  EXPECT_NE(MakeEnvelope("job-key", 29, 0), end_row);
  // Made with (40, 0) and read with (29, 5): different pairs open each other's envelopes when both
  // fall back to the end row.
  EXPECT_EQ(ReadEnvelope(end_row, 29, 5), "job-key");
}

TEST(CredentialsEnvelope, FirstSelectorZeroIgnoresTheSecond) {
  EXPECT_EQ(MakeEnvelope("job-key", 0, 0), MakeEnvelope("job-key", 0, 1));
  // Selector 0 and a selector without a row are separate cases: one uses the default key word, the
  // other the end row's material.
  EXPECT_NE(MakeEnvelope("job-key", 0, 0), MakeEnvelope("job-key", 40, 0));
}

TEST(CredentialsEnvelope, SamePasswordAndPairGiveTheSameEnvelope) {
  // The key and the initialization vector both come from the key word and nothing random goes in,
  // so equal input gives equal envelopes. Callers may compare envelopes, and stored ones stay
  // readable.
  EXPECT_EQ(MakeEnvelope("repeat", 29, 0), MakeEnvelope("repeat", 29, 0));
  EXPECT_NE(MakeEnvelope("repeat", 29, 0), MakeEnvelope("repeat", 30, 1));
}

TEST(CredentialsEnvelope, TextsThatAreNotEnvelopes) {
  // Empty text reads as an empty password, not as a failure.
  EXPECT_EQ(ReadEnvelope("", 29, 0), "");
  // 2 bytes 0xAB 0x90, not a whole block: not decrypted, and 0x90 claims 145 bytes of fill.
  EXPECT_EQ(ReadEnvelope("ABC", 29, 0), "<nothing>");
  // Text over 255 characters is not read.
  EXPECT_EQ(ReadEnvelope(std::string(256, 'A'), 29, 0), "<nothing>");
  // Anything else is decrypted without a check of its form; it stays inside the buffers.
  for (const std::string& text :
       {std::string(32, 'z'), std::string(255, '0'), std::string(33, 'F'), std::string(48, '9')}) {
    const std::string password = ReadEnvelope(text, 29, 0);
    // 255 characters pair up to at most 128 bytes, the odd last one pairing with the terminator,
    // so no result can be longer.
    EXPECT_LE(password.size(), 128u) << text;
  }
}

// A whole block whose decrypted last byte claims more than 16 bytes of fill gives nothing.
TEST(CredentialsEnvelope, ImpossibleFillGivesNothing) {
  Bytes block(16, 'x');
  // The last byte holds the fill length less one, so 40 claims 41 bytes, more than the 16 of the
  // block.
  block.back() = 40;
  uint32_t length = 0;
  ASSERT_EQ(
      AesEncryption(BuiltIn(), block.data(), 16, 1, BuiltIn().default_key_word, &length, 29, 0),
      kVQEnvelopeDone);
  // The encryption works in place, so the block now holds the encrypted bytes that become the
  // envelope text.
  std::string hex = ToHex(block);
  for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(ReadEnvelope(hex, 29, 0), "<nothing>");
}

TEST(CredentialsEnvelope, MissingPointersDoNothing) {
  uint8_t data[32] = {1, 2, 3};
  // 77 is an arbitrary mark: the calls below must return before they write a length.
  uint32_t length = 77;
  const uint8_t* word = BuiltIn().default_key_word;
  EXPECT_EQ(AesEncryption(nullptr, 3, 0, word, &length, 29, 0), kVQEnvelopeMissingArgument);
  EXPECT_EQ(AesEncryption(data, 3, 0, nullptr, &length, 29, 0), kVQEnvelopeMissingArgument);
  EXPECT_EQ(AesEncryption(data, 3, 0, word, nullptr, 29, 0), kVQEnvelopeMissingArgument);
  EXPECT_EQ(AesDecryption(nullptr, 16, word, &length, 29, 0), kVQEnvelopeMissingArgument);
  EXPECT_EQ(AesDecryption(data, 16, nullptr, &length, 29, 0), kVQEnvelopeMissingArgument);
  EXPECT_EQ(AesDecryption(data, 16, word, nullptr, 29, 0), kVQEnvelopeMissingArgument);
  EXPECT_EQ(length, 77u);
  EXPECT_EQ(data[0], 1);
  // The byte after the three input bytes is where fill would start. Fill for 3 bytes has the value
  // 12, so a 0 here shows that none was written.
  EXPECT_EQ(data[3], 0);
}

}  // namespace
