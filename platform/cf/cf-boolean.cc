// The two immortal boolean objects.
#include "platform/cf/cf-boolean.h"

#include "platform/cf/cf-object-internal.h"

// Defines the boolean object kind and its two instances, which have static storage and are marked
// immortal on construction because CFRelease must not delete them. The public constants point at
// these instances, and CFBooleanGetValue reads the flag, giving false when the cast yields null.
struct VQCFBoolean final : vq::cf::Object {
  static constexpr CFTypeID kTypeID = vq::cf::kBooleanTypeID;
  explicit VQCFBoolean(bool flag) : Object(kTypeID), value(flag) { MakeImmortal(); }
  std::u16string Describe() const override { return value ? u"true" : u"false"; }
  CFHashCode Hash() const override { return value ? 1 : 0; }
  const bool value;
};

namespace {
const VQCFBoolean true_object(true);
const VQCFBoolean false_object(false);
}  // namespace

const CFBooleanRef kCFBooleanTrue = &true_object;
const CFBooleanRef kCFBooleanFalse = &false_object;

CFTypeID CFBooleanGetTypeID(void) {
  return VQCFBoolean::kTypeID;
}

Boolean CFBooleanGetValue(CFBooleanRef boolean) {
  const VQCFBoolean* b = vq::cf::As<VQCFBoolean>(boolean);
  return b != nullptr && b->value;
}
