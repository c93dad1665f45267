// SHA-256 message digest: the standard padding and bit count around a replaceable block routine.
#include "credentials/sha256.h"

#include <cstring>

#include "credentials/byte-order-internal.h"
#include "credentials/secure-zero.h"

using vq::credentials::LoadBigEndian;
using vq::credentials::StoreBigEndian;

namespace {

constexpr uint32_t kInitialState[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Digest returned by the one-shot call when the caller gives no output buffer.
uint8_t shared_digest[kVQSha256DigestSize];

constexpr uint32_t Rotr(uint32_t x, int n) {
  return (x >> n) | (x << (32 - n));
}

// One compression round t: adds the round's T1 into d and leaves T1 + T2 in h, so that the caller
// only renames the eight working variables for the next round.
inline void Round(uint32_t a, uint32_t b, uint32_t c, uint32_t& d, uint32_t e, uint32_t f,
                  uint32_t g, uint32_t& h, int t, const uint32_t* w) {
  const uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) +
                      kRoundConstants[t] + w[t];
  d += t1;
  h = t1 + (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
}

// Places one message byte at position index (0 to 63) of the big-endian block words.
void PutByte(uint32_t* block, uint32_t index, uint8_t byte) {
  const uint32_t shift = 24 - 8 * (index & 3);
  uint32_t& word = block[index >> 2];
  if ((index & 3) == 0) word = 0;
  word |= uint32_t{byte} << shift;
}

// Packs 64 message bytes into the block words.
void PackBlock(uint32_t* block, const uint8_t* bytes) {
  for (int i = 0; i < 16; ++i) block[i] = LoadBigEndian(bytes + 4 * i);
}

}  // namespace

void sha256_block(VQSha256Context* context, const uint32_t* words, uint32_t length) {
  uint32_t* h = context->state;
  // The message schedule holds the message words (key material, passwords) and words derived
  // from them; it is wiped when the blocks are done.
  uint32_t w[64];
  for (uint32_t block = 0; block < length / 64; ++block, words += 16) {
    for (int t = 0; t < 16; ++t) w[t] = words[t];
    for (int t = 16; t < 64; ++t) {
      const uint32_t s0 = Rotr(w[t - 15], 7) ^ Rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
      const uint32_t s1 = Rotr(w[t - 2], 17) ^ Rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
      w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    // Eight rounds per pass with the working variables renamed instead of shifted.
    for (int t = 0; t < 64; t += 8) {
      Round(a, b, c, d, e, f, g, k, t, w);
      Round(k, a, b, c, d, e, f, g, t + 1, w);
      Round(g, k, a, b, c, d, e, f, t + 2, w);
      Round(f, g, k, a, b, c, d, e, t + 3, w);
      Round(e, f, g, k, a, b, c, d, t + 4, w);
      Round(d, e, f, g, k, a, b, c, t + 5, w);
      Round(c, d, e, f, g, k, a, b, t + 6, w);
      Round(b, c, d, e, f, g, k, a, t + 7, w);
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
    h[5] += f;
    h[6] += g;
    h[7] += k;
  }
  VQSecureZero(w, sizeof w);
}

void VQ_MES_SHA256_Init(VQSha256Context* context) {
  std::memcpy(context->state, kInitialState, sizeof kInitialState);
  context->bits_low = 0;
  context->bits_high = 0;
  std::memset(context->block, 0, sizeof context->block);
  context->buffered = 0;
  context->compress = sha256_block;
}

int VQ_MES_SHA256_Setup(VQSha256Context* context, VQSha256BlockRoutine routine) {
  context->compress = routine;
  return 0;
}

void VQ_MES_SHA256_Update(VQSha256Context* context, const void* data, uint32_t length) {
  if (length == 0) return;
  const auto* bytes = static_cast<const uint8_t*>(data);

  const uint32_t added_bits = length << 3;
  context->bits_low += added_bits;
  if (context->bits_low < added_bits) ++context->bits_high;
  context->bits_high += length >> 29;

  if (context->buffered != 0) {
    while (context->buffered < 64 && length > 0) {
      PutByte(context->block, context->buffered++, *bytes++);
      --length;
    }
    if (context->buffered < 64) return;
    context->compress(context, context->block, 64);
    context->buffered = 0;
  }
  for (; length >= 64; length -= 64, bytes += 64) {
    PackBlock(context->block, bytes);
    context->compress(context, context->block, 64);
  }
  for (uint32_t i = 0; i < length; ++i) PutByte(context->block, i, bytes[i]);
  context->buffered = length;
}

void VQ_MES_SHA256_Final(uint8_t* digest, VQSha256Context* context) {
  uint32_t used = context->buffered;
  PutByte(context->block, used++, 0x80);
  // Whole words after the marker; the marker's own word already has zero bytes after it.
  uint32_t next_word = (used + 3) / 4;
  if (used > 56) {
    for (uint32_t i = next_word; i < 16; ++i) context->block[i] = 0;
    context->compress(context, context->block, 64);
    next_word = 0;
  }
  for (uint32_t i = next_word; i < 14; ++i) context->block[i] = 0;
  context->block[14] = context->bits_high;
  context->block[15] = context->bits_low;
  context->compress(context, context->block, 64);
  for (int i = 0; i < 8; ++i) StoreBigEndian(context->state[i], digest + 4 * i);
  context->buffered = 0;
}

uint8_t* VQ_MES_SHA256(const void* data, uint32_t length, uint8_t* digest) {
  if (digest == nullptr) digest = shared_digest;
  VQSha256Context context;
  VQ_MES_SHA256_Init(&context);
  VQ_MES_SHA256_Update(&context, data, length);
  VQ_MES_SHA256_Final(digest, &context);
  VQSecureZero(&context, sizeof context);
  return digest;
}
