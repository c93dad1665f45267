// Numbers: an integer (up to 64 bits) or a double, with lossless-or-false reading.
#include "platform/cf/cf-number.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/cf/cf-object-internal.h"

// Holds a number as either a 64-bit integer or a double, together with the sized type it was
// created from. CFNumberCreate widens the input into one of the two fields, and is_float says
// which one the other functions read. CFNumberGetValue narrows it again through StoreInteger or
// StoreFloat, which also report whether the conversion was exact. Equality goes through
// CFNumberCompare, so an integer 1 and a double 1.0 are equal, and Hash has to agree with that.
// The functions here leave a number's fields unchanged once it is constructed.
struct VQCFNumber final : vq::cf::Object {
  static constexpr CFTypeID kTypeID = vq::cf::kNumberTypeID;
  VQCFNumber(CFNumberType stored_type, bool float_value, int64_t int_value, double double_value)
      : Object(kTypeID),
        type(stored_type),
        is_float(float_value),
        integer(int_value),
        floating(double_value) {}

  bool Equals(const Object& other) const override {
    return CFNumberCompare(this, static_cast<const VQCFNumber*>(&other), nullptr) ==
           kCFCompareEqualTo;
  }
  CFHashCode Hash() const override {
    // Integral doubles hash like the equal integer.
    if (is_float && std::isfinite(floating) && floating == std::trunc(floating) &&
        std::fabs(floating) < 9.2e18) {
      // The bound in the condition keeps the value inside the int64_t range, about 9.223e18,
      // because casting a larger double is undefined. For example 2.0 hashes as 2, like the
      // integer 2, and -0.0 hashes as 0, like 0.0.
      return static_cast<CFHashCode>(static_cast<int64_t>(floating));
    }
    if (is_float) return std::hash<double>{}(floating);
    return static_cast<CFHashCode>(integer);
  }
  // Doubles print with six decimals, so 1.5 reads 1.500000 in the C locale. The text is plain
  // ASCII, which is why widening it character by character yields correct UTF-16.
  std::u16string Describe() const override {
    const std::string text = is_float ? std::to_string(floating) : std::to_string(integer);
    return std::u16string(text.begin(), text.end());
  }

  // The sized form chosen by SizedType, never one of the C-type names, when the number comes from
  // CFNumberCreate.
  CFNumberType type;
  bool is_float;
  // Zero when is_float is set; likewise floating is zero for an integer.
  int64_t integer;
  double floating;
};

namespace {

using vq::cf::As;

// Normalises the C-type names to the sized ones.
CFNumberType SizedType(CFNumberType type) {
  switch (type) {
    case kCFNumberCharType:
      return kCFNumberSInt8Type;
    case kCFNumberShortType:
      return kCFNumberSInt16Type;
    case kCFNumberIntType:
      return kCFNumberSInt32Type;
    case kCFNumberLongType:
    case kCFNumberLongLongType:
    case kCFNumberCFIndexType:
      return kCFNumberSInt64Type;
    case kCFNumberFloatType:
      return kCFNumberFloat32Type;
    case kCFNumberDoubleType:
      return kCFNumberFloat64Type;
    // Sized types pass through unchanged, and so do unknown values, which the switches in the
    // callers then reject.
    default:
      return type;
  }
}

// Writes the number as T and returns whether nothing was lost. Floating values saturate while
// integers wrap: for int8_t, 300.0 writes 127 but the integer 300 writes 44, its low eight bits,
// and both return false. A fraction is dropped towards zero, so 2.7 writes 2 and returns false.
template <typename T>
bool StoreInteger(const VQCFNumber* number, void* out) {
  T value;
  bool exact;
  if (number->is_float) {
    const double d = number->floating;
    exact = std::isfinite(d) && d == std::trunc(d) &&
            d >= static_cast<double>(std::numeric_limits<T>::min()) &&
            d <= static_cast<double>(std::numeric_limits<T>::max());
    // NaN and out-of-range values are dealt with before the cast further down, since converting
    // them to an integer type is undefined.
    if (std::isnan(d)) {
      value = 0;
    } else if (d <= static_cast<double>(std::numeric_limits<T>::min())) {
      value = std::numeric_limits<T>::min();
    } else if (d >= static_cast<double>(std::numeric_limits<T>::max())) {
      value = std::numeric_limits<T>::max();
    } else {
      value = static_cast<T>(d);
    }
  } else {
    const int64_t i = number->integer;
    exact = i >= std::numeric_limits<T>::min() && i <= std::numeric_limits<T>::max();
    value = static_cast<T>(i);  // keeps the low bits, as a cast would
  }
  // Copied bytewise, so the destination need not be aligned for T. The write happens even when the
  // result is false.
  std::memcpy(out, &value, sizeof value);
  return exact;
}

template <typename T>
bool StoreFloat(const VQCFNumber* number, void* out) {
  const T value =
      number->is_float ? static_cast<T>(number->floating) : static_cast<T>(number->integer);
  std::memcpy(out, &value, sizeof value);
  // A double is exact when it survives the round trip: 0.5 as float does, 0.1 does not. NaN
  // compares unequal even to itself, so it needs its own test to count as exact.
  if (number->is_float) {
    return std::isnan(number->floating) || static_cast<double>(value) == number->floating;
  }
  // Integers can lose low bits too: 16777217 becomes 16777216 as a float, so the result is false.
  return static_cast<long double>(value) == static_cast<long double>(number->integer);
}

}  // namespace

CFTypeID CFNumberGetTypeID(void) {
  return VQCFNumber::kTypeID;
}

// Reads exactly as many bytes as the type calls for, and valuePtr need not be aligned. Small
// integers are sign-extended, so an 8-bit -1 is stored as -1. An unknown type returns before
// anything is allocated.
CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType theType, const void* valuePtr) {
  if (valuePtr == nullptr) return nullptr;
  const CFNumberType type = SizedType(theType);
  int64_t integer = 0;
  double floating = 0;
  switch (type) {
    case kCFNumberSInt8Type: {
      int8_t v;
      std::memcpy(&v, valuePtr, sizeof v);
      integer = v;
      break;
    }
    case kCFNumberSInt16Type: {
      int16_t v;
      std::memcpy(&v, valuePtr, sizeof v);
      integer = v;
      break;
    }
    case kCFNumberSInt32Type: {
      int32_t v;
      std::memcpy(&v, valuePtr, sizeof v);
      integer = v;
      break;
    }
    case kCFNumberSInt64Type:
      std::memcpy(&integer, valuePtr, sizeof integer);
      break;
    case kCFNumberFloat32Type: {
      float v;
      std::memcpy(&v, valuePtr, sizeof v);
      floating = v;
      break;
    }
    case kCFNumberFloat64Type:
      std::memcpy(&floating, valuePtr, sizeof floating);
      break;
    default:
      return nullptr;
  }
  const bool is_float = type == kCFNumberFloat32Type || type == kCFNumberFloat64Type;
  return new VQCFNumber(type, is_float, integer, floating);
}

CFNumberType CFNumberGetType(CFNumberRef number) {
  const VQCFNumber* n = As<VQCFNumber>(number);
  return n == nullptr ? kCFNumberSInt32Type : n->type;
}

Boolean CFNumberIsFloatType(CFNumberRef number) {
  const VQCFNumber* n = As<VQCFNumber>(number);
  return n != nullptr && n->is_float;
}

// Returns false without touching valuePtr when the reference is not a number or the type is
// unknown, so false alone does not prove that a value was written.
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType theType, void* valuePtr) {
  const VQCFNumber* n = As<VQCFNumber>(number);
  if (n == nullptr || valuePtr == nullptr) return false;
  switch (SizedType(theType)) {
    case kCFNumberSInt8Type:
      return StoreInteger<int8_t>(n, valuePtr);
    case kCFNumberSInt16Type:
      return StoreInteger<int16_t>(n, valuePtr);
    case kCFNumberSInt32Type:
      return StoreInteger<int32_t>(n, valuePtr);
    case kCFNumberSInt64Type:
      return StoreInteger<int64_t>(n, valuePtr);
    case kCFNumberFloat32Type:
      return StoreFloat<float>(n, valuePtr);
    case kCFNumberFloat64Type:
      return StoreFloat<double>(n, valuePtr);
    default:
      return false;
  }
}

CFComparisonResult CFNumberCompare(CFNumberRef a, CFNumberRef b, void*) {
  const VQCFNumber* x = As<VQCFNumber>(a);
  const VQCFNumber* y = As<VQCFNumber>(b);
  if (x == nullptr || y == nullptr) return kCFCompareEqualTo;
  // Two integers are compared as integers, so neighbours such as 2^53 and 2^53 + 1 stay distinct
  // whatever the precision of long double.
  if (!x->is_float && !y->is_float) {
    if (x->integer == y->integer) return kCFCompareEqualTo;
    return x->integer < y->integer ? kCFCompareLessThan : kCFCompareGreaterThan;
  }
  const long double left = x->is_float ? x->floating : static_cast<long double>(x->integer);
  const long double right = y->is_float ? y->floating : static_cast<long double>(y->integer);
  if (left == right) return kCFCompareEqualTo;
  return left < right ? kCFCompareLessThan : kCFCompareGreaterThan;
}
