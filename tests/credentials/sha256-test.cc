// Tests of the SHA-256 digest: the standard's examples, incremental feeding across block edges,
// the padding boundaries, the replaceable block routine and the one-shot call's wiping.
#include "credentials/sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/credentials/test-bytes.h"

namespace {

using vq::credentials::testing::Bytes;
using vq::credentials::testing::FromText;
using vq::credentials::testing::ToHex;

// Checks the digest code by computing each message's SHA-256 along two routes and comparing both
// with fixed hex strings. OneShot makes a single call and also checks that the call returns the
// output pointer it was given, while InPieces runs Init, a series of Update calls and Final on a
// context. Other tests read or set the context's counters directly, or swap its block routine. The
// counter of the swapped routine is a global, so the test that uses it resets it before feeding
// data.
std::string OneShot(const Bytes& message) {
  uint8_t digest[32];
  EXPECT_EQ(VQ_MES_SHA256(message.data(), static_cast<uint32_t>(message.size()), digest), digest);
  return ToHex(digest, 32);
}

// Digest with the message fed in pieces of the given size.
std::string InPieces(const Bytes& message, size_t piece) {
  VQSha256Context context;
  VQ_MES_SHA256_Init(&context);
  for (size_t at = 0; at < message.size(); at += piece) {
    // The last piece may be shorter: 200 bytes in pieces of 63 go in as 63, 63, 63 and 11.
    const size_t size = std::min(piece, message.size() - at);
    VQ_MES_SHA256_Update(&context, message.data() + at, static_cast<uint32_t>(size));
  }
  uint8_t digest[32];
  VQ_MES_SHA256_Final(digest, &context);
  EXPECT_EQ(context.buffered, 0u);
  return ToHex(digest, 32);
}

struct Example {
  std::string message;
  const char* digest;
};

class CredentialsSha256Example : public ::testing::TestWithParam<Example> {};

TEST_P(CredentialsSha256Example, OneShotAndIncrementalGiveTheStandardDigest) {
  const Bytes message = FromText(GetParam().message);
  EXPECT_EQ(OneShot(message), GetParam().digest);
  // One more than the length feeds the whole message in a single Update, and keeps the step at 1
  // rather than 0 for the empty message.
  EXPECT_EQ(InPieces(message, message.size() + 1), GetParam().digest);
  EXPECT_EQ(InPieces(message, 1), GetParam().digest);
}

// The FIPS 180-2 examples: one block, two blocks, and a million "a".
INSTANTIATE_TEST_SUITE_P(
    Fips180, CredentialsSha256Example,
    ::testing::Values(
        Example{"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        Example{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        Example{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        Example{std::string(1000000, 'a'),
                "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}));

// Messages around the padding boundaries, fed in pieces that straddle block edges.
TEST(CredentialsSha256, PiecesAcrossBlockEdgesMatchTheOneShotDigest) {
  // Digests of the bytes 0, 1, 2, ... of each length, computed with Python's hashlib.
  const struct {
    // Padding adds one marker byte and an 8-byte length. 55 + 9 = 64 still fits one block, while
    // 56 + 9 = 65 spills into a second.
    size_t size;
    const char* digest;
  } cases[] = {
      {55, "463eb28e72f82e0a96c0a4cc53690c571281131f672aa229e0d45ae59b598b59"},
      {56, "da2ae4d6b36748f2a318f23e7ab1dfdf45acdc9d049bd80e59de82a60895f562"},
      {63, "29af2686fd53374a36b0846694cc342177e428d1647515f078784d69cdb9e488"},
      {64, "fdeab9acf3710362bd2658cdc9a29e8f9c757fcf9811603a8c447cd1d9151108"},
      {65, "4bfd2c8b6f1eec7a2afeb48b934ee4b2694182027e6d0fc075074f2fabb31781"},
      {200, "1901da1c9f699b48f6b2636e65cbf73abf99d0441ef67f5c540a42f7051dec6f"},
  };
  for (const auto& c : cases) {
    Bytes message(c.size);
    for (size_t i = 0; i < c.size; ++i) message[i] = static_cast<uint8_t>(i);
    const std::string whole = OneShot(message);
    EXPECT_EQ(whole, c.digest) << c.size << " bytes";
    // With 65 bytes in pieces of 63, the second piece has 2 bytes: one completes the block and the
    // other starts the next.
    for (size_t piece : {1, 3, 63, 64, 65}) {
      EXPECT_EQ(InPieces(message, piece), whole) << c.size << " bytes in pieces of " << piece;
    }
  }
}

TEST(CredentialsSha256, TenByteKeyWordHalfAndZeroLengthUpdate) {
  VQSha256Context context;
  VQ_MES_SHA256_Init(&context);
  const Bytes half = FromText("0123456789");
  VQ_MES_SHA256_Update(&context, half.data(), 0);
  EXPECT_EQ(context.bits_low, 0u);
  VQ_MES_SHA256_Update(&context, half.data(), 10);
  // The count is in bits, 10 * 8 = 80, while buffered counts bytes.
  EXPECT_EQ(context.bits_low, 80u);
  EXPECT_EQ(context.buffered, 10u);
  uint8_t digest[32];
  VQ_MES_SHA256_Final(digest, &context);
  EXPECT_EQ(ToHex(digest, 32), OneShot(half));
  EXPECT_EQ(ToHex(digest, 32), "84d89877f0d4041efb6bf91a16f0248f2fd573e6af05c19f96bedb9f882f7882");
}

TEST(CredentialsSha256, BitCountCarriesIntoTheHighWord) {
  VQSha256Context context;
  VQ_MES_SHA256_Init(&context);
  // This is 2^32 - 8, so one more byte adds 8 bits, wraps the low word to 0 and carries 1 into the
  // high word. Setting it directly avoids feeding 512 MiB.
  context.bits_low = 0xFFFFFFF8u;
  const uint8_t byte = 0;
  VQ_MES_SHA256_Update(&context, &byte, 1);
  EXPECT_EQ(context.bits_low, 0u);
  EXPECT_EQ(context.bits_high, 1u);
}

// A routine stored with Setup sees every block, the padding blocks included.
int blocks_seen = 0;
void CountingRoutine(VQSha256Context* context, const uint32_t* words, uint32_t length) {
  // The length is in bytes and one call may cover several blocks, so calls alone would not give
  // the block count.
  blocks_seen += static_cast<int>(length / 64);
  // Passing the data on to the real routine keeps the digest correct.
  sha256_block(context, words, length);
}

TEST(CredentialsSha256, SetupRoutineReceivesEveryBlock) {
  Bytes message(120, 'x');  // one whole block, then 56 bytes that need two final blocks
  VQSha256Context context;
  VQ_MES_SHA256_Init(&context);
  EXPECT_EQ(context.compress, &sha256_block);
  // Setup has to follow Init, which stores the default routine in the context.
  EXPECT_EQ(VQ_MES_SHA256_Setup(&context, CountingRoutine), 0);
  blocks_seen = 0;
  VQ_MES_SHA256_Update(&context, message.data(), 120);
  uint8_t digest[32];
  VQ_MES_SHA256_Final(digest, &context);
  // 120 bytes give one full block, and the remaining 56 plus 9 bytes of padding take two more.
  EXPECT_EQ(blocks_seen, 3);
  EXPECT_EQ(ToHex(digest, 32), OneShot(message));
}

TEST(CredentialsSha256, OneShotWithoutOutputUsesTheSharedBuffer) {
  const Bytes abc = FromText("abc");
  uint8_t* shared = VQ_MES_SHA256(abc.data(), 3, nullptr);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(ToHex(shared, 32), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Both calls return the same storage, so a caller must copy a digest it wants to keep past the
  // next such call.
  EXPECT_EQ(VQ_MES_SHA256(abc.data(), 3, nullptr), shared);
}

}  // namespace
