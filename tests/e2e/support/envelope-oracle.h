// Key material drawn by a test, written as a key-material file, and the password envelopes it
// stands for, made and opened with OpenSSL alone: the oracle for the key lines that reach the
// printer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vq::e2e {

class TestKeyMaterial {
 public:
  // Material drawn from a generator seeded with seed: a default key word, a key order and a
  // row for every selector pair the file format asks for.
  explicit TestKeyMaterial(std::uint32_t seed);

  // The key-material file (an XML property list) holding this material.
  std::string PropertyList() const;
  // Writes the file to path; false when it cannot be written.
  bool WriteFile(const std::string& path) const;

  // The upper-case hex envelope of password with the selectors (29, 0), as the Security pane
  // makes it.
  std::string Envelope(const std::string& password, std::uint32_t first = 29,
                       std::uint32_t second = 0) const;
  // The password inside a hex envelope; nothing when it is not hex, not whole blocks, or its
  // fill is impossible.
  std::optional<std::string> Open(const std::string& hex, std::uint32_t first = 29,
                                  std::uint32_t second = 0) const;

 private:
  struct Row {
    std::uint32_t first;
    std::uint32_t second;
    std::array<std::uint8_t, 20> material;
  };
  std::array<std::uint8_t, 20> KeyWord(std::uint32_t first, std::uint32_t second) const;

  std::string default_key_word_;
  std::array<int, 20> order_{};
  std::vector<Row> rows_;  // in file order, the end row last
};

}  // namespace vq::e2e
