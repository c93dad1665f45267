// The tests' key material and its envelopes: key word from the row the selectors pick, AES key
// and vector by SHA-256, AES-256-CBC with the envelope's fill, all done by OpenSSL.
#include "tests/e2e/support/envelope-oracle.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>

#include "tests/support/file-text.h"
#include "tests/support/hex-text.h"

namespace vq::e2e {
namespace {

// Makes key material that looks random but repeats for a given seed, writes it as the property
// list the program loads, and computes envelopes from the same data. The constructor fills the key
// word, the order table and the rows; KeyWord picks 20 bytes from them, Cbc hashes these into key
// and vector, and Envelope and Open put on and take off the fill around it. The public methods
// just read what the constructor made, so one object can serve many tests.
constexpr std::uint32_t kEndSelector = 4294967295u;

// Every selector pair of a key-material file, in the file's order; the end row last.
std::vector<std::pair<std::uint32_t, std::uint32_t>> SelectorPairs() {
  // The loop gives 54 pairs, the list after it 7 and the end row 1, so 62 in all. The end row must
  // stay last because KeyWord falls back to rows_.back().
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  for (std::uint32_t n = 1; n <= 27; ++n) {
    pairs.emplace_back(n, 0);
    pairs.emplace_back(n, 1);
  }
  for (const auto& pair : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
           {28, 0}, {29, 0}, {30, 0}, {30, 1}, {31, 0}, {31, 1}, {255, 0}}) {
    pairs.push_back(pair);
  }
  pairs.emplace_back(kEndSelector, kEndSelector);
  return pairs;
}

std::string Base64(const std::uint8_t* bytes, std::size_t size) {
  // Four characters for each three bytes begun, plus the zero that EVP_EncodeBlock appends: 20
  // bytes give 28 characters in a buffer of 29. The resize below drops the zero.
  std::string text(4 * ((size + 2) / 3) + 1, '\0');
  const int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes, static_cast<int>(size));
  text.resize(static_cast<std::size_t>(written));
  return text;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// AES-256-CBC of whole blocks with OpenSSL's own padding off; empty on failure.
std::string Cbc(bool encrypt, const std::array<std::uint8_t, 20>& word, const std::string& in) {
  std::uint8_t key[SHA256_DIGEST_LENGTH];
  std::uint8_t iv[SHA256_DIGEST_LENGTH];
  // The first ten bytes of the word give the key and the last ten the vector. A digest has 32
  // bytes, the key size of AES-256; CBC reads just the first 16 of iv.
  SHA256(word.data(), 10, key);
  SHA256(word.data() + 10, 10, iv);
  CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  std::string out(in.size() + 16, '\0');
  int written = 0;
  int last = 0;
  auto* to = reinterpret_cast<unsigned char*>(out.data());
  // With padding off, the final call fails unless the input is a multiple of 16 bytes, so the
  // caller must add the fill before encrypting.
  if (!context ||
      EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
      EVP_CipherUpdate(context.get(), to, &written,
                       reinterpret_cast<const unsigned char*>(in.data()),
                       static_cast<int>(in.size())) != 1 ||
      EVP_CipherFinal_ex(context.get(), to + written, &last) != 1) {
    return std::string();
  }
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

}  // namespace

// Word, order and rows are drawn in turn from one generator, so adding or moving a draw changes
// the material for a given seed.
TestKeyMaterial::TestKeyMaterial(std::uint32_t seed) {
  std::mt19937 random(seed);
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // sizeof counts the closing zero of the string, and taking 1 off leaves the 62 letters and
  // digits.
  for (int i = 0; i < 20; ++i) default_key_word_ += kLetters[random() % (sizeof kLetters - 1)];
  for (int i = 0; i < 20; ++i) order_[static_cast<std::size_t>(i)] = i;
  std::shuffle(order_.begin(), order_.end(), random);
  for (const auto& [first, second] : SelectorPairs()) {
    Row row{first, second, {}};
    for (std::uint8_t& byte : row.material) byte = static_cast<std::uint8_t>(random());
    rows_.push_back(row);
  }
}

std::string TestKeyMaterial::PropertyList() const {
  // The values go in without XML escaping, which works because they are letters, digits and base64
  // text.
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
      "  <key>FormatVersion</key>\n  <integer>1</integer>\n"
      "  <key>DefaultKeyWord</key>\n  <string>" +
      default_key_word_ + "</string>\n  <key>KeyOrder</key>\n  <array>\n";
  for (int position : order_) text += "    <integer>" + std::to_string(position) + "</integer>\n";
  text += "  </array>\n  <key>KeyRows</key>\n  <array>\n";
  for (const Row& row : rows_) {
    text += "    <dict><key>First</key><integer>" + std::to_string(row.first) +
            "</integer><key>Second</key><integer>" + std::to_string(row.second) +
            "</integer><key>Material</key><data>" +
            Base64(row.material.data(), row.material.size()) + "</data></dict>\n";
  }
  return text + "  </array>\n</dict>\n</plist>\n";
}

bool TestKeyMaterial::WriteFile(const std::string& path) const {
  return testsupport::WriteFile(path, PropertyList());
}

// A first selector of 0 gives the default word whatever the second is; other pairs look for their
// row.
std::array<std::uint8_t, 20> TestKeyMaterial::KeyWord(std::uint32_t first,
                                                      std::uint32_t second) const {
  std::array<std::uint8_t, 20> word{};
  if (first == 0) {
    std::copy(default_key_word_.begin(), default_key_word_.end(), word.begin());
    return word;
  }
  const Row* chosen = &rows_.back();  // a pair without a row takes the end row
  for (const Row& row : rows_) {
    if (row.first == first && row.second == second) {
      chosen = &row;
      break;
    }
  }
  // order_ is a permutation of 0 to 19, so each byte of the word is set once. If order_[0] is 7,
  // material[0] lands in word[7].
  for (std::size_t j = 0; j < 20; ++j) {
    word[static_cast<std::size_t>(order_[j])] = chosen->material[j];
  }
  return word;
}

std::string TestKeyMaterial::Envelope(const std::string& password, std::uint32_t first,
                                      std::uint32_t second) const {
  std::string filled = password;
  // The fill is 1 to 16 bytes, each holding the count less one: 8 bytes of value 7 after an 8-byte
  // password, a whole block of 15s after a 16-byte one.
  const std::size_t fill = 16 - password.size() % 16;
  filled.append(fill, static_cast<char>(fill - 1));
  return testsupport::HexText(Cbc(true, KeyWord(first, second), filled));
}

std::optional<std::string> TestKeyMaterial::Open(const std::string& hex, std::uint32_t first,
                                                 std::uint32_t second) const {
  // One cipher block is 32 hex digits, so other lengths cannot be an envelope.
  if (hex.empty() || hex.size() % 32 != 0) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    for (std::size_t k = i; k < i + 2; ++k) {
      const char c = hex[k];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                               : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<unsigned>(digit);
    }
    bytes += static_cast<char>(value);
  }
  std::string plain = Cbc(false, KeyWord(first, second), bytes);
  if (plain.empty()) return std::nullopt;
  // The last byte is the count less one, so 7 means 8 bytes to remove. The cast keeps a byte above
  // 127 from turning negative, and a count over 16 is refused.
  const std::size_t fill = static_cast<std::uint8_t>(plain.back()) + 1u;
  if (fill > 16 || fill > plain.size()) return std::nullopt;
  plain.resize(plain.size() - fill);
  return plain;
}

}  // namespace vq::e2e
