// Reference counting, kinds, equality, hashing and descriptions common to all core objects.
#include <cstdio>

#include "platform/cf/cf-object-internal.h"
#include "platform/cf/cf-string-object-internal.h"

namespace vq::cf {

std::u16string Object::Describe() const {
  char text[64];
  std::snprintf(text, sizeof text, "<object %p kind %lu>", static_cast<const void*>(this),
                type_id_);
  // Widens each char to one UTF-16 unit, which is enough for the ASCII text built above.
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace vq::cf

using vq::cf::AsObject;

CFTypeRef CFRetain(CFTypeRef object) {
  if (object != nullptr) AsObject(object)->Retain();
  return object;
}

void CFRelease(CFTypeRef object) {
  const vq::cf::Object* target = AsObject(object);
  // Deleting runs the object's own destructor, and a container's destructor releases its elements,
  // so one call can destroy a whole tree of objects.
  if (target != nullptr && target->Release()) delete target;
}

CFIndex CFGetRetainCount(CFTypeRef object) {
  return object == nullptr ? 0 : AsObject(object)->RetainCount();
}

CFTypeID CFGetTypeID(CFTypeRef object) {
  return object == nullptr ? 0 : AsObject(object)->type_id();
}

// The same pointer, or two nulls, is equal at once. The type ids must match before Equals runs,
// because overrides such as VQCFArray::Equals cast the other object without checking it.
Boolean CFEqual(CFTypeRef a, CFTypeRef b) {
  if (a == b) return true;
  if (a == nullptr || b == nullptr) return false;
  const vq::cf::Object* left = AsObject(a);
  const vq::cf::Object* right = AsObject(b);
  return left->type_id() == right->type_id() && left->Equals(*right);
}

CFHashCode CFHash(CFTypeRef object) {
  return object == nullptr ? 0 : AsObject(object)->Hash();
}

CFStringRef CFCopyDescription(CFTypeRef object) {
  if (object == nullptr) return nullptr;
  // The caller owns the returned string and must release it, as VQCFArray::Describe does for each
  // element.
  return vq::cf::String::Create(AsObject(object)->Describe(), false);
}
