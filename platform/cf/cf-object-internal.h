// The record every core object starts with: its kind, its reference count, and the virtual
// operations CFEqual, CFHash and CFCopyDescription dispatch to. Internal to platform/cf.
#pragma once

#include <atomic>
#include <string>

#include "platform/cf/cf-base.h"

namespace vq::cf {

// Kind numbers returned by CFGetTypeID.
enum TypeID : CFTypeID {
  kStringTypeID = 7,
  kNumberTypeID,
  kBooleanTypeID,
  kArrayTypeID,
  kDictionaryTypeID,
  kDataTypeID,
  kUUIDTypeID,
  kURLTypeID,
  kBundleTypeID,
  kDateTypeID,
};

class Object {
 public:
  explicit Object(CFTypeID type_id) : type_id_(type_id) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  CFTypeID type_id() const { return type_id_; }
  // Immortal objects (literals, booleans, constant UUIDs) ignore retain and release.
  bool immortal() const { return immortal_; }
  void MakeImmortal() { immortal_ = true; }

  void Retain() const {
    if (!immortal_) refs_.fetch_add(1, std::memory_order_relaxed);
  }
  // Returns true when this call dropped the last reference.
  bool Release() const { return !immortal_ && refs_.fetch_sub(1, std::memory_order_acq_rel) == 1; }
  CFIndex RetainCount() const { return immortal_ ? 0x7fffffff : refs_.load(); }

  // Value equality with an object of the same kind (the caller checks the kind).
  virtual bool Equals(const Object& other) const { return this == &other; }
  virtual CFHashCode Hash() const { return reinterpret_cast<CFHashCode>(this); }
  // A readable description, as UTF-16.
  virtual std::u16string Describe() const;

 private:
  CFTypeID type_id_;
  bool immortal_ = false;
  mutable std::atomic<CFIndex> refs_{1};
};

// The object behind a reference, or nullptr.
inline const Object* AsObject(CFTypeRef ref) {
  return static_cast<const Object*>(ref);
}

// The object behind ref when it is of kind T (T::kTypeID), else nullptr.
template <typename T>
const T* As(CFTypeRef ref) {
  const Object* object = AsObject(ref);
  if (object == nullptr || object->type_id() != T::kTypeID) return nullptr;
  return static_cast<const T*>(object);
}

// Mutable access for the mutating calls; the object must be of kind T.
template <typename T>
T* AsMutable(const void* ref) {
  return const_cast<T*>(As<T>(ref));
}

}  // namespace vq::cf
