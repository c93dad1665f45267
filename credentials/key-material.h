// Key material of the password envelope: the row table that the selector pairs choose from, the
// order in which a row's bytes form the key word, and the default key word.
#pragma once

#include <cstdint>

inline constexpr uint32_t kVQKeyWordSize = 20;
inline constexpr uint32_t kVQAesKeyRowCount = 62;  // 61 selectable rows and the end row
inline constexpr uint32_t kVQEndSelector = 0xFFFFFFFF;

// One row: a selector pair and its 20 bytes of key material.
struct VQAesKeyRow {
  uint32_t first;
  uint32_t second;
  uint8_t material[kVQKeyWordSize];
};

// A complete set of key material: the built-in one or one read from a key-material file.
struct VQKeyMaterial {
  VQAesKeyRow rows[kVQAesKeyRowCount];  // ends with the end row, the fallback material
  uint32_t order[kVQKeyWordSize];       // row byte j goes to key-word position order[j]
  uint8_t default_key_word[kVQKeyWordSize];
};

// The built-in key material, the default of the key-material setting.
extern const VQAesKeyRow AesKeyTb[kVQAesKeyRowCount];
extern const uint32_t AesKeyOrderTb[kVQKeyWordSize];
extern const char kVQDefaultKeyWord[kVQKeyWordSize + 1];

// The built-in key material as one record.
const VQKeyMaterial& VQBuiltInKeyMaterial();

// Index of the row that the selector pair picks: the first row with selector first, or with
// first and second when second is not 0; the end row when there is none.
uint32_t VQSelectKeyRow(const VQKeyMaterial& material, uint32_t first, uint32_t second);

// Builds the key word (20 bytes, output) for a selector pair: default_key_word unchanged when
// first is 0, otherwise the selected row's bytes placed by the order table.
void VQMakeKeyWord(const VQKeyMaterial& material, uint32_t first, uint32_t second,
                   const uint8_t* default_key_word, uint8_t* key_word);
