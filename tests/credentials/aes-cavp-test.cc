// The published AES-CBC test vectors (GFSbox, KeySbox, VarKey, VarTxt and MMT, for 128-, 192-
// and 256-bit keys) through the chaining routines and, for 256-bit keys, the CBC entry points.
#include <gtest/gtest.h>

#include <string>

#include "credentials/aes-cbc.h"
#include "credentials/aes.h"
#include "tests/credentials/cavp-file.h"
#include "tests/credentials/test-bytes.h"

namespace {

using vq::credentials::testing::Bytes;
using vq::credentials::testing::CavpVectorsFolder;
using vq::credentials::testing::FromHex;
using vq::credentials::testing::ReadCavpFile;
using vq::credentials::testing::ToHex;

// Checks one vector both ways; stops at the first mismatch with a fatal failure.
void CheckVector(const Bytes& key, const Bytes& iv, const Bytes& plaintext, const Bytes& ciphertext,
                 const std::string& where) {
  const uint32_t length = static_cast<uint32_t>(plaintext.size());
  VQAesKeySchedule schedule;
  ASSERT_EQ(VQ_MES_AES_set_key(&schedule, key.data(), static_cast<uint32_t>(key.size())), 0);

  // The routines work in place and overwrite the chaining vector, so both get copies and the
  // originals stay usable for the comparisons and for the later passes.
  Bytes data = plaintext;
  Bytes vector = iv;
  VQ_MES_AES_cbc_encrypt_com(&schedule, data.data(), data.data(), length, vector.data(),
                             VQ_MES_AES_encrypt);
  ASSERT_EQ(ToHex(data), ToHex(ciphertext)) << where << " encryption";

  // Decryption needs the converted schedule, so this comes only after the encryption is done. The
  // data still holds the ciphertext and goes straight back through decryption.
  VQ_MES_AES_convert_key(&schedule);
  vector = iv;
  VQ_MES_AES_cbc_decrypt_com(&schedule, data.data(), data.data(), length, vector.data(),
                             VQ_MES_AES_decrypt);
  ASSERT_EQ(ToHex(data), ToHex(plaintext)) << where << " decryption";
  if (key.size() != 32) return;

  // The AES-256 entry points: encryption with the fill flag set, decryption with fill removal,
  // which takes the plaintext's last byte as the fill count.
  data = plaintext;
  vector = iv;
  uint32_t result = 0;
  // With the fill flag set nothing is appended, which is why the result must equal the input
  // length.
  VQ_MES_AES_CBC_Encrypt(data.data(), length, 1, key.data(), vector.data(), &result);
  ASSERT_EQ(result, length) << where;
  ASSERT_EQ(ToHex(data), ToHex(ciphertext)) << where << " CBC_Encrypt";
  // The vector must come back as the last ciphertext block, ready to chain a following call.
  ASSERT_EQ(ToHex(vector), ToHex(Bytes(ciphertext.end() - 16, ciphertext.end()))) << where;

  vector = iv;
  // A last byte b claims b + 1 bytes of fill. A plaintext ending in 0x10 claims 17: in a 16-byte
  // vector that is too many, giving status 1, length 0 and a zeroed buffer, while in a 32-byte one
  // 15 bytes remain and the other 17 are zeroed.
  const uint32_t claimed = uint32_t{plaintext.back()} + 1;
  const int status =
      VQ_MES_AES_CBC_Decrypt(data.data(), length, key.data(), vector.data(), &result);
  if (claimed > length) {
    ASSERT_EQ(status, 1) << where;
    ASSERT_EQ(result, 0u) << where;
    ASSERT_EQ(data, Bytes(length, 0)) << where;
  } else {
    ASSERT_EQ(status, 0) << where;
    ASSERT_EQ(result, length - claimed) << where;
    Bytes expected(plaintext.begin(), plaintext.end() - claimed);
    expected.insert(expected.end(), claimed, 0);
    ASSERT_EQ(data, expected) << where << " CBC_Decrypt";
  }
}

class CredentialsAesCavp : public ::testing::TestWithParam<std::string> {};

TEST_P(CredentialsAesCavp, EveryVectorEncryptsAndDecrypts) {
  const std::string path = CavpVectorsFolder() + "/ciphers/AES/CBC/" + GetParam() + ".rsp";
  int checked = 0;
  for (const auto& record : ReadCavpFile(path)) {
    // Only records with a KEY hold a vector; others are passed over and not counted.
    if (record.fields.count("KEY") == 0) continue;
    const std::string where = GetParam() + " " + record.section + " " + record.fields.at("COUNT");
    CheckVector(FromHex(record.fields.at("KEY")), FromHex(record.fields.at("IV")),
                FromHex(record.fields.at("PLAINTEXT")), FromHex(record.fields.at("CIPHERTEXT")),
                where);
    // A fatal assertion leaves only the helper it fires in, so the loop has to stop itself at the
    // first bad vector.
    if (HasFatalFailure()) return;
    ++checked;
  }
  // Without this, a file that yields no vectors would pass unnoticed.
  EXPECT_GT(checked, 0) << "no vectors read from " << path;
}

// Five kinds times three key sizes give 15 names, such as CBCGFSbox128.
std::vector<std::string> FileNames() {
  std::vector<std::string> names;
  for (const char* kind : {"GFSbox", "KeySbox", "VarKey", "VarTxt", "MMT"}) {
    for (const char* bits : {"128", "192", "256"})
      names.push_back(std::string("CBC") + kind + bits);
  }
  return names;
}

// The file name doubles as the test name, which GoogleTest limits to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, CredentialsAesCavp, ::testing::ValuesIn(FileNames()),
                         [](const auto& file) { return file.param; });

}  // namespace
