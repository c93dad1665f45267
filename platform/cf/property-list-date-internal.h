// Dates of property lists, kept as their ISO 8601 text so that a file read and written back
// keeps its <date> entries. Internal to platform/cf; the system itself uses no dates.
#pragma once

#include <string>

#include "platform/cf/cf-object-internal.h"

namespace vq::cf {

struct Date final : Object {
  static constexpr CFTypeID kTypeID = kDateTypeID;
  explicit Date(std::u16string iso_text) : Object(kTypeID), text(std::move(iso_text)) {}
  bool Equals(const Object& other) const override {
    return text == static_cast<const Date&>(other).text;
  }
  CFHashCode Hash() const override { return std::hash<std::u16string>{}(text); }
  std::u16string Describe() const override { return text; }
  std::u16string text;
};

}  // namespace vq::cf
