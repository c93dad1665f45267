// SHA-256 message digest with an incremental interface and a one-shot call; the password
// envelope derives its AES key and initialisation vector with it.
#pragma once

#include <cstdint>

struct VQSha256Context;

// Compression routine: processes length / 64 consecutive 16-word blocks (length is a multiple
// of 64) into the context's hash state.
using VQSha256BlockRoutine = void (*)(VQSha256Context* context, const uint32_t* words,
                                      uint32_t length);

// Digest context, owned by one caller. Message bytes are packed big-endian into the block words.
struct VQSha256Context {
  uint32_t state[8];              // H0 to H7
  uint32_t bits_low;              // message bits so far, modulo 2^32
  uint32_t bits_high;             // carries of bits_low and the high bits of each added length
  uint32_t block[16];             // the block being filled
  uint32_t buffered;              // bytes of block in use, 0 to 63
  VQSha256BlockRoutine compress;  // routine that every block goes through
};

inline constexpr uint32_t kVQSha256DigestSize = 32;

// Starts a digest: initial hash values, empty counts and buffer, the standard routine.
void VQ_MES_SHA256_Init(VQSha256Context* context);

// Replaces the compression routine for every later block; returns 0.
int VQ_MES_SHA256_Setup(VQSha256Context* context, VQSha256BlockRoutine routine);

// Adds length bytes of data to the digest; a length of 0 does nothing.
void VQ_MES_SHA256_Update(VQSha256Context* context, const void* data, uint32_t length);

// Completes the digest into digest (32 bytes, output); the context must be initialised again
// before reuse.
void VQ_MES_SHA256_Final(uint8_t* digest, VQSha256Context* context);

// Digest of length bytes of data into digest (output, 32 bytes), returned. Without an output it
// writes into one buffer shared by every caller and returns that. Its own context is wiped.
uint8_t* VQ_MES_SHA256(const void* data, uint32_t length, uint8_t* digest);

// The standard compression function over length / 64 blocks of words.
void sha256_block(VQSha256Context* context, const uint32_t* words, uint32_t length);
