// The AES tables, computed at compile time from the field arithmetic that defines them: S-box,
// inverse S-box, round constants and the four round tables of each direction.
#pragma once

#include <array>
#include <cstdint>

namespace vq::credentials::aes {

// Product by x (0x02) in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr uint8_t Xtime(uint8_t a) {
  return static_cast<uint8_t>((a << 1) ^ ((a & 0x80) != 0 ? 0x1b : 0x00));
}

// Product of a and b in GF(2^8).
constexpr uint8_t Multiply(uint8_t a, uint8_t b) {
  uint8_t product = 0;
  for (; b != 0; b = static_cast<uint8_t>(b >> 1), a = Xtime(a)) {
    if ((b & 1) != 0) product = static_cast<uint8_t>(product ^ a);
  }
  return product;
}

constexpr uint8_t RotateLeft8(uint8_t x, int n) {
  return static_cast<uint8_t>((x << n) | (x >> (8 - n)));
}

// SubBytes: the multiplicative inverse (0 for 0) followed by the affine map with constant 0x63.
constexpr std::array<uint8_t, 256> MakeSbox() {
  std::array<uint8_t, 256> box{};
  for (int x = 0; x < 256; ++x) {
    uint8_t inverse = 0;
    for (int y = 1; y < 256 && x != 0; ++y) {
      if (Multiply(static_cast<uint8_t>(x), static_cast<uint8_t>(y)) == 1) {
        inverse = static_cast<uint8_t>(y);
        break;
      }
    }
    box[x] = static_cast<uint8_t>(inverse ^ RotateLeft8(inverse, 1) ^ RotateLeft8(inverse, 2) ^
                                  RotateLeft8(inverse, 3) ^ RotateLeft8(inverse, 4) ^ 0x63);
  }
  return box;
}

constexpr std::array<uint8_t, 256> MakeInverse(const std::array<uint8_t, 256>& box) {
  std::array<uint8_t, 256> inverse{};
  for (int x = 0; x < 256; ++x) inverse[box[x]] = static_cast<uint8_t>(x);
  return inverse;
}

constexpr uint32_t Pack(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  return (uint32_t{b0} << 24) | (uint32_t{b1} << 16) | (uint32_t{b2} << 8) | uint32_t{b3};
}

constexpr uint32_t RotateRight32(uint32_t x, int n) {
  return n == 0 ? x : (x >> n) | (x << (32 - n));
}

inline constexpr std::array<uint8_t, 256> kSbox = MakeSbox();
inline constexpr std::array<uint8_t, 256> kInverseSbox = MakeInverse(kSbox);

// Round constants x^(i) for the key expansion, as the high byte of a word's value.
inline constexpr std::array<uint8_t, 10> kRoundConstants = {0x01, 0x02, 0x04, 0x08, 0x10,
                                                            0x20, 0x40, 0x80, 0x1b, 0x36};

using RoundTables = std::array<std::array<uint32_t, 256>, 4>;

// Encryption tables: table r holds SubBytes then MixColumns of one byte, rotated right by 8r bits.
constexpr RoundTables MakeEncryptTables() {
  RoundTables tables{};
  for (int x = 0; x < 256; ++x) {
    const uint8_t s = kSbox[x];
    const uint32_t column = Pack(Multiply(s, 2), s, s, Multiply(s, 3));
    for (int r = 0; r < 4; ++r) tables[r][x] = RotateRight32(column, 8 * r);
  }
  return tables;
}

// Decryption tables: InvSubBytes then InvMixColumns of one byte, rotated likewise.
constexpr RoundTables MakeDecryptTables() {
  RoundTables tables{};
  for (int x = 0; x < 256; ++x) {
    const uint8_t s = kInverseSbox[x];
    const uint32_t column =
        Pack(Multiply(s, 0x0e), Multiply(s, 0x09), Multiply(s, 0x0d), Multiply(s, 0x0b));
    for (int r = 0; r < 4; ++r) tables[r][x] = RotateRight32(column, 8 * r);
  }
  return tables;
}

inline constexpr RoundTables kEncryptTables = MakeEncryptTables();
inline constexpr RoundTables kDecryptTables = MakeDecryptTables();

}  // namespace vq::credentials::aes
