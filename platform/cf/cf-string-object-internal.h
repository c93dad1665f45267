// The string record: UTF-16 code units and a mutability flag. Internal to platform/cf.
#pragma once

#include <string>
#include <string_view>

#include "bytes/wipe.h"
#include "platform/cf/cf-object-internal.h"
#include "platform/cf/cf-string.h"

struct VQCFString final : vq::cf::Object {
  static constexpr CFTypeID kTypeID = vq::cf::kStringTypeID;

  VQCFString(std::u16string units, bool is_mutable)
      : Object(kTypeID), text(std::move(units)), mutable_(is_mutable) {}
  // Strings carry passwords from the edit fields to the envelope: their text is wiped before
  // its memory is given back.
  ~VQCFString() override { vq::bytes::WipeBytes(text.data(), text.capacity() * sizeof(char16_t)); }

  // A new string with one reference.
  static VQCFString* Create(std::u16string units, bool is_mutable) {
    return new VQCFString(std::move(units), is_mutable);
  }

  bool Equals(const Object& other) const override {
    return text == static_cast<const VQCFString&>(other).text;
  }
  CFHashCode Hash() const override { return std::hash<std::u16string>{}(text); }
  std::u16string Describe() const override { return text; }
  bool is_mutable() const { return mutable_; }

  std::u16string text;

 private:
  bool mutable_;
};

namespace vq::cf {

using String = VQCFString;

// The text of a string reference, or an empty view for NULL or another kind.
inline std::u16string_view TextOf(CFStringRef ref) {
  const String* string = As<String>(ref);
  return string == nullptr ? std::u16string_view() : std::u16string_view(string->text);
}

// The text of a mutable string, or nullptr when ref is not a mutable string.
inline std::u16string* MutableTextOf(CFMutableStringRef ref) {
  String* string = AsMutable<String>(ref);
  return string != nullptr && string->is_mutable() ? &string->text : nullptr;
}

// Converts UTF-16 text into UTF-8 (lone surrogates become U+FFFD); for internal use, such as
// paths and diagnostics.
std::string ToUTF8(std::u16string_view text);
// Converts valid UTF-8 into UTF-16; false for invalid bytes.
bool FromUTF8(std::string_view bytes, std::u16string* out);

}  // namespace vq::cf
