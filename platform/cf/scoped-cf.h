// ScopedCF: owns one reference to a core object and releases it when it goes out of scope.
#pragma once

#include <utility>

#include "platform/cf/cf-base.h"

namespace vq {

template <typename T>
class ScopedCF {
 public:
  ScopedCF() = default;
  // Takes over a reference the caller owns (from a Create or Copy call).
  explicit ScopedCF(T object) : object_(object) {}
  ScopedCF(const ScopedCF& other) : object_(other.object_) {
    if (object_) CFRetain(object_);
  }
  ScopedCF(ScopedCF&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ScopedCF& operator=(ScopedCF other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ScopedCF() {
    if (object_) CFRelease(object_);
  }

  T get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // Gives up ownership without releasing.
  T release() { return std::exchange(object_, nullptr); }
  // Releases the held object and takes over another.
  void reset(T object = nullptr) { ScopedCF(object).swap(*this); }
  void swap(ScopedCF& other) noexcept { std::swap(object_, other.object_); }
  // Address for an out parameter; releases what was held first.
  T* out() {
    reset();
    return &object_;
  }

 private:
  T object_ = nullptr;
};

// Retains a borrowed object and owns the new reference.
template <typename T>
ScopedCF<T> RetainCF(T object) {
  if (object) CFRetain(object);
  return ScopedCF<T>(object);
}

}  // namespace vq
