// Big-endian loads and stores of 32-bit words, the byte order of SHA-256 and AES blocks.
#pragma once

#include <cstdint>

namespace vq::credentials {

// The word whose most significant byte is bytes[0].
inline uint32_t LoadBigEndian(const uint8_t* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
         uint32_t{bytes[3]};
}

// Writes word with its most significant byte first.
inline void StoreBigEndian(uint32_t word, uint8_t* bytes) {
  bytes[0] = static_cast<uint8_t>(word >> 24);
  bytes[1] = static_cast<uint8_t>(word >> 16);
  bytes[2] = static_cast<uint8_t>(word >> 8);
  bytes[3] = static_cast<uint8_t>(word);
}

}  // namespace vq::credentials
