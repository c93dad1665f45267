// Base64 encoding and decoding.
#include "bytes/base64.h"

#include "bytes/wipe.h"

namespace vq::bytes {
namespace {

// Converts bytes to Base64 text and back. A character's position here is its six-bit value, and
// Value computes the same mapping in reverse from character ranges, so the two must change
// together. The encoder works on groups of three bytes, while the decoder takes one symbol at a
// time and judges the padding at the end.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Base64Encode(const unsigned char* bytes, size_t length, size_t line_length) {
  std::string text;
  size_t column = 0;
  auto put = [&](char c) {
    // Breaks only when another character follows a full line, so the text never ends in a newline.
    if (line_length > 0 && column == line_length) {
      text.push_back('\n');
      column = 0;
    }
    text.push_back(c);
    ++column;
  };
  for (size_t i = 0; i < length; i += 3) {
    const unsigned b0 = bytes[i];
    const unsigned b1 = i + 1 < length ? bytes[i + 1] : 0;
    const unsigned b2 = i + 2 < length ? bytes[i + 2] : 0;
    put(kAlphabet[b0 >> 2]);
    // The bytes 77, 97, 110 give the values 19, 22, 5, 46, or "TWFu"; 77 alone gives "TQ==".
    put(kAlphabet[((b0 & 3) << 4) | (b1 >> 4)]);
    put(i + 1 < length ? kAlphabet[((b1 & 15) << 2) | (b2 >> 6)] : '=');
    put(i + 2 < length ? kAlphabet[b2 & 63] : '=');
  }
  return text;
}

std::optional<std::vector<unsigned char>> Base64Decode(std::string_view text) {
  // Decoded bytes may be key material: the buffer is reserved for the largest result, so that
  // no partial copy is left in one given up for a larger one, and wiped when refused.
  std::vector<unsigned char> bytes;
  bytes.reserve(text.size() / 4 * 3 + 3);
  auto refuse = [&bytes]() -> std::optional<std::vector<unsigned char>> {
    WipeBytes(bytes.data(), bytes.size());
    return std::nullopt;
  };
  unsigned accumulator = 0;
  int bits = 0;
  int padding = 0;
  size_t symbols = 0;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    if (c == '=') {
      ++padding;
      ++symbols;
      continue;
    }
    const int value = Value(c);
    if (value < 0 || padding > 0) return refuse();
    accumulator = (accumulator << 6) | static_cast<unsigned>(value);
    bits += 6;
    ++symbols;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<unsigned char>(accumulator >> bits));
      // Keeps only the bits not yet written. After "TW" the 12 bits hold 1238: 77 is written and
      // the low four bits, 6, wait for the next symbol.
      accumulator &= (1u << bits) - 1;
    }
  }
  // The symbol count includes padding. "TQ==" and the unpadded "TQ" pass, "TQ=" does not, and one
  // symbol over a group of four holds too few bits for a byte. Empty text gives an empty vector,
  // not a refusal.
  if (padding > 2 || (padding > 0 && symbols % 4 != 0) || symbols % 4 == 1) return refuse();
  return bytes;
}

}  // namespace vq::bytes
