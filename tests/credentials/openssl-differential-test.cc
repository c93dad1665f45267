// Differential tests against OpenSSL: random messages in random pieces through the SHA-256
// context, random keys, vectors and lengths through the AES-256-CBC entry points.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <memory>
#include <random>

#include "credentials/aes-cbc.h"
#include "credentials/sha256.h"
#include "tests/credentials/test-bytes.h"

namespace {

using vq::credentials::testing::Bytes;
using vq::credentials::testing::ToHex;

// Compares this library's SHA-256 and AES-256-CBC with OpenSSL's on generated input, which
// RandomBytes draws from a std::mt19937 passed by reference, so that successive calls continue one
// sequence. The seeds are fixed, and a failing round therefore comes back on the next run. Adding,
// removing or moving a draw changes the input of what follows it.
Bytes RandomBytes(std::mt19937& random, size_t size) {
  Bytes bytes(size);
  for (auto& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

TEST(CredentialsOpenSslDifferential, Sha256InRandomPieces) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 300; ++round) {
    // The first 150 rounds stay below 300 bytes, to meet many lengths around the 64-byte block;
    // the others reach 19999.
    const size_t size = round < 150 ? random() % 300 : random() % 20000;
    const Bytes message = RandomBytes(random, size);
    VQSha256Context context;
    VQ_MES_SHA256_Init(&context);
    for (size_t at = 0; at < size;) {
      // A piece may be 0 bytes, so empty updates are covered too, or span more than two blocks.
      const size_t piece = std::min<size_t>(size - at, random() % 150);
      VQ_MES_SHA256_Update(&context, message.data() + at, static_cast<uint32_t>(piece));
      at += piece;
    }
    uint8_t ours[32], theirs[32];
    VQ_MES_SHA256_Final(ours, &context);
    SHA256(message.data(), message.size(), theirs);
    ASSERT_EQ(ToHex(ours, 32), ToHex(theirs, 32)) << size << " bytes";
  }
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// OpenSSL's AES-256-CBC of data, with its own padding off (the caller appends the fill).
Bytes OpenSslCbc(bool encrypt, const Bytes& key, const Bytes& iv, const Bytes& data) {
  CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  Bytes out(data.size() + 16);
  int written = 0, final_written = 0;
  EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                    encrypt ? 1 : 0);
  // With padding on, OpenSSL would add a block of its own when encrypting and reject this fill
  // when decrypting. With it off, the data must be a multiple of 16 bytes.
  EVP_CIPHER_CTX_set_padding(context.get(), 0);
  EVP_CipherUpdate(context.get(), out.data(), &written, data.data(), static_cast<int>(data.size()));
  EVP_CipherFinal_ex(context.get(), out.data() + written, &final_written);
  out.resize(static_cast<size_t>(written + final_written));
  return out;
}

TEST(CredentialsOpenSslDifferential, Aes256CbcWithFillAgainstOpenSsl) {
  std::mt19937 random(4410);
  for (int round = 0; round < 500; ++round) {
    const Bytes key = RandomBytes(random, 32);
    const Bytes iv = RandomBytes(random, 16);
    const uint32_t size = static_cast<uint32_t>(random() % 300);
    const Bytes plain = RandomBytes(random, size);

    Bytes filled = plain;
    // The fill is 1 to 16 bytes, each holding the count less one: 20 bytes get 12 bytes of 11, and
    // 32 bytes get a whole block of 15s. PKCS#7 would store the count itself.
    const uint32_t fill = 16 - size % 16;
    filled.insert(filled.end(), fill, static_cast<uint8_t>(fill - 1));
    const Bytes expected = OpenSslCbc(true, key, iv, filled);

    Bytes data = plain;
    // Encryption works in place and needs room for the longest fill.
    data.resize(size + 16, 0xCC);
    Bytes vector = iv;
    uint32_t encrypted = 0;
    VQ_MES_AES_CBC_Encrypt(data.data(), size, 0, key.data(), vector.data(), &encrypted);
    ASSERT_EQ(encrypted, expected.size());
    data.resize(encrypted);
    ASSERT_EQ(ToHex(data), ToHex(expected)) << size << " bytes";
    ASSERT_EQ(ToHex(vector), ToHex(Bytes(expected.end() - 16, expected.end())));

    // OpenSSL decrypts ours to the filled plaintext; ours reads it back to the plaintext.
    ASSERT_EQ(OpenSslCbc(false, key, iv, data), filled);
    // Encryption left the last ciphertext block in the vector, so decryption needs the original
    // again.
    vector = iv;
    uint32_t plain_length = 0;
    ASSERT_EQ(
        VQ_MES_AES_CBC_Decrypt(data.data(), encrypted, key.data(), vector.data(), &plain_length),
        0);
    ASSERT_EQ(plain_length, size);
    ASSERT_EQ(Bytes(data.begin(), data.begin() + size), plain);
  }
}

}  // namespace
