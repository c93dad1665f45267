// The array and dictionary records. Internal to platform/cf.
#pragma once

#include <vector>

#include "platform/cf/cf-array.h"
#include "platform/cf/cf-dictionary.h"
#include "platform/cf/cf-object-internal.h"

struct VQCFArray final : vq::cf::Object {
  static constexpr CFTypeID kTypeID = vq::cf::kArrayTypeID;
  VQCFArray(const CFArrayCallBacks* call_backs, bool is_mutable, CFIndex capacity);
  ~VQCFArray() override;

  bool Equals(const Object& other) const override;
  CFHashCode Hash() const override { return values.size(); }
  std::u16string Describe() const override;

  // Takes a reference to value as the callbacks say.
  const void* Retained(const void* value) const;
  void Drop(const void* value) const;
  bool ValuesEqual(const void* a, const void* b) const;

  CFArrayCallBacks call_backs{};
  bool is_mutable;
  CFIndex capacity;  // 0: unbounded
  std::vector<const void*> values;
};

struct VQCFDictionary final : vq::cf::Object {
  static constexpr CFTypeID kTypeID = vq::cf::kDictionaryTypeID;
  struct Entry {
    CFHashCode hash;
    const void* key;
    const void* value;
  };

  VQCFDictionary(const CFDictionaryKeyCallBacks* key_call_backs,
                 const CFDictionaryValueCallBacks* value_call_backs, bool is_mutable);
  ~VQCFDictionary() override;

  bool Equals(const Object& other) const override;
  CFHashCode Hash() const override { return entries.size(); }
  std::u16string Describe() const override;

  // The entry for key, or nullptr.
  const Entry* Find(const void* key) const;
  // Sets key to value; add and replace say which cases are allowed.
  void Put(const void* key, const void* value, bool add, bool replace);
  void Remove(const void* key);
  void Clear();

  CFDictionaryKeyCallBacks key_call_backs{};
  CFDictionaryValueCallBacks value_call_backs{};
  bool is_mutable;
  std::vector<Entry> entries;  // insertion order

 private:
  CFHashCode HashKey(const void* key) const;
  bool KeysEqual(const void* a, const void* b) const;
};
