// Row selection in the key-material table and assembly of the key word from the chosen row.
#include <cstring>

#include "credentials/key-material.h"

const VQKeyMaterial& VQBuiltInKeyMaterial() {
  // Built on the first call and kept for the life of the process, so pointers to it stay valid.
  static const VQKeyMaterial material = [] {
    VQKeyMaterial built_in{};
    std::memcpy(built_in.rows, AesKeyTb, sizeof built_in.rows);
    std::memcpy(built_in.order, AesKeyOrderTb, sizeof built_in.order);
    std::memcpy(built_in.default_key_word, kVQDefaultKeyWord, kVQKeyWordSize);
    return built_in;
  }();
  return material;
}

uint32_t VQSelectKeyRow(const VQKeyMaterial& material, uint32_t first, uint32_t second) {
  // Stops at index 61 at the latest, so end is a valid row even without an end selector.
  uint32_t end = 0;
  while (end + 1 < kVQAesKeyRowCount && material.rows[end].first != kVQEndSelector) ++end;
  uint32_t row = 0;
  while (row < end && material.rows[row].first != first) ++row;
  if (row == end || second == 0) return row;
  // Rows sharing a first selector must be adjacent: with firsts 5, 5, 8, 5, the last row is never
  // compared.
  for (; row < end && material.rows[row].first == first; ++row) {
    if (material.rows[row].second == second) return row;
  }
  return end;
}

void VQMakeKeyWord(const VQKeyMaterial& material, uint32_t first, uint32_t second,
                   const uint8_t* default_key_word, uint8_t* key_word) {
  if (first == 0) {
    // memmove allows key_word and default_key_word to overlap.
    std::memmove(key_word, default_key_word, kVQKeyWordSize);
    return;
  }
  const uint8_t* row = material.rows[VQSelectKeyRow(material, first, second)].material;
  // order must be a permutation of 0 to 19, or key_word bytes stay unset; order[0] = 7 sends
  // row[0] to key_word[7].
  for (uint32_t j = 0; j < kVQKeyWordSize; ++j) key_word[material.order[j]] = row[j];
}
