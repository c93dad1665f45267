// The published SHA-256 test vectors (short, long and Monte Carlo messages) through the digest's
// one-shot and incremental entry points.
#include <gtest/gtest.h>

#include <string>

#include "credentials/sha256.h"
#include "tests/credentials/cavp-file.h"
#include "tests/credentials/test-bytes.h"

namespace {

using vq::credentials::testing::Bytes;
using vq::credentials::testing::CavpVectorsFolder;
using vq::credentials::testing::FromHex;
using vq::credentials::testing::ReadCavpFile;
using vq::credentials::testing::ToHex;

// Feeds published messages to the digest and compares the results, as hex text, with those in the
// vector files. ReadCavpFile turns a file into records whose fields are looked up by name, and
// records without the needed field are skipped. The message files go through both the one-shot
// call and the Init, Update, Final sequence, while the Monte Carlo file uses the one-shot call
// alone.
std::string Digest(const Bytes& message) {
  uint8_t digest[32];
  VQ_MES_SHA256(message.data(), static_cast<uint32_t>(message.size()), digest);
  return ToHex(digest, 32);
}

class CredentialsSha256Cavp : public ::testing::TestWithParam<const char*> {};

TEST_P(CredentialsSha256Cavp, EveryMessageGivesItsDigest) {
  const auto records = ReadCavpFile(CavpVectorsFolder() + "/hashes/SHA2/" + GetParam());
  int checked = 0;
  for (const auto& record : records) {
    if (record.fields.count("Msg") == 0) continue;
    const size_t bits = std::stoul(record.fields.at("Len"));
    // Len counts bits, and the digest takes whole bytes.
    ASSERT_EQ(bits % 8, 0u);
    Bytes message = FromHex(record.fields.at("Msg"));
    message.resize(bits / 8);  // a zero-length message is written as one 00 byte
    const std::string expected = record.fields.at("MD");
    ASSERT_EQ(Digest(message), expected) << bits << "-bit message";
    // The same through Update in two unequal pieces.
    VQSha256Context context;
    VQ_MES_SHA256_Init(&context);
    // A 64-byte message splits into 21 and 43 bytes; below 3 bytes the first piece is empty.
    const uint32_t split = static_cast<uint32_t>(message.size() / 3);
    VQ_MES_SHA256_Update(&context, message.data(), split);
    VQ_MES_SHA256_Update(&context, message.data() + split,
                         static_cast<uint32_t>(message.size()) - split);
    uint8_t digest[32];
    VQ_MES_SHA256_Final(digest, &context);
    ASSERT_EQ(ToHex(digest, 32), expected) << bits << "-bit message in two pieces";
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no vectors read from " << CavpVectorsFolder();
}

INSTANTIATE_TEST_SUITE_P(Files, CredentialsSha256Cavp,
                         ::testing::Values("SHA256ShortMsg.rsp", "SHA256LongMsg.rsp"));

// The Monte Carlo test: each checkpoint is the digest after 1000 chained digests of the last
// three digests, starting from the seed.
TEST(CredentialsSha256Cavp, MonteCarloChain) {
  const auto records = ReadCavpFile(CavpVectorsFolder() + "/hashes/SHA2/SHA256Monte.rsp");
  Bytes seed;
  int checked = 0;
  for (const auto& record : records) {
    if (record.fields.count("Seed") != 0) {
      seed = FromHex(record.fields.at("Seed"));
      continue;
    }
    if (record.fields.count("MD") == 0) continue;
    // The chain needs three earlier digests, so the seed stands in for all of them at the start.
    Bytes md[3] = {seed, seed, seed};
    // From 3 to 1002 makes 1000 rounds, each over 3 * 32 = 96 bytes.
    for (int i = 3; i < 1003; ++i) {
      Bytes message;
      for (const Bytes& part : md) message.insert(message.end(), part.begin(), part.end());
      Bytes next(32);
      VQ_MES_SHA256(message.data(), static_cast<uint32_t>(message.size()), next.data());
      // Drops the oldest digest and shifts the others down; in another order one would be
      // overwritten before it had moved.
      md[0] = std::move(md[1]);
      md[1] = std::move(md[2]);
      md[2] = std::move(next);
    }
    // The next checkpoint starts from this one's result, so the records have to be taken in file
    // order and one wrong digest would spoil the rest.
    seed = md[2];
    ASSERT_EQ(ToHex(seed), record.fields.at("MD")) << "checkpoint " << record.fields.at("COUNT");
    ++checked;
  }
  // An exact count, so that a file cut short or read in part fails as well.
  EXPECT_EQ(checked, 100);
}

}  // namespace
