// UUID objects: 16 bytes, their text form, and interned constants.
#include "platform/cf/cf-uuid.h"

#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <random>

#include "platform/cf/cf-object-internal.h"
#include "platform/cf/cf-string-object-internal.h"

// Holds 128-bit identifiers as immutable 16-byte values and converts them between bytes and text.
// Each creating function fills an array in most-significant-first order and wraps it in a new
// object, while the constant lookup hands out one shared object per value from a table that lives
// as long as the process. Text output goes through Describe, and parsing accepts what Describe
// produces. The random generator and the constant table are the only shared state, each behind its
// own mutex.
struct VQCFUUID final : vq::cf::Object {
  static constexpr CFTypeID kTypeID = vq::cf::kUUIDTypeID;
  explicit VQCFUUID(const std::array<UInt8, 16>& value) : Object(kTypeID), bytes(value) {}
  bool Equals(const Object& other) const override {
    // The cast is unchecked, so the caller must already know that other is a UUID.
    return bytes == static_cast<const VQCFUUID&>(other).bytes;
  }
  CFHashCode Hash() const override {
    CFHashCode hash;
    // Takes the leading bytes as the hash. Equal identifiers therefore hash alike, as Equals
    // requires.
    std::memcpy(&hash, bytes.data(), sizeof hash);
    return hash;
  }
  std::u16string Describe() const override;
  std::array<UInt8, 16> bytes;
};

namespace {

int HexValue(char16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::array<UInt8, 16> FromBytes(const CFUUIDBytes& b) {
  return {b.byte0, b.byte1, b.byte2,  b.byte3,  b.byte4,  b.byte5,  b.byte6,  b.byte7,
          b.byte8, b.byte9, b.byte10, b.byte11, b.byte12, b.byte13, b.byte14, b.byte15};
}

}  // namespace

std::u16string VQCFUUID::Describe() const {
  static const char digits[] = "0123456789ABCDEF";
  std::u16string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Hyphens go before bytes 4, 6, 8 and 10, which yields groups of 8, 4, 4, 4 and 12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back(u'-');
    // The high half comes first: byte 0x3F is written as "3", then "F".
    text.push_back(static_cast<char16_t>(digits[bytes[i] >> 4]));
    text.push_back(static_cast<char16_t>(digits[bytes[i] & 15]));
  }
  return text;
}

CFTypeID CFUUIDGetTypeID(void) {
  return VQCFUUID::kTypeID;
}

CFUUIDRef CFUUIDCreate(CFAllocatorRef) {
  static std::mutex mutex;
  static std::mt19937_64 generator{std::random_device{}()};
  std::array<UInt8, 16> bytes;
  {
    // The generator changes its state on every call and has no locking of its own, so both halves
    // are drawn under the mutex.
    std::lock_guard<std::mutex> lock(mutex);
    for (size_t i = 0; i < 16; i += 8) {
      const uint64_t r = generator();
      std::memcpy(bytes.data() + i, &r, 8);
    }
  }
  // Only the top bits are overwritten: 0xAB in byte 6 becomes 0x4B, and 0xFF in byte 8 becomes
  // 0xBF. The third text group thus starts with 4 and the fourth with 8, 9, A or B.
  bytes[6] = static_cast<UInt8>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<UInt8>((bytes[8] & 0x3F) | 0x80);  // variant 1
  return new VQCFUUID(bytes);
}

CFUUIDRef CFUUIDCreateFromString(CFAllocatorRef, CFStringRef text) {
  std::u16string_view units = vq::cf::TextOf(text);
  // Either 32 digits, or 36 characters with hyphens after digits 8, 12, 16 and 20.
  std::array<UInt8, 16> bytes{};
  size_t digit = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    if (units[i] == '-') {
      // digit counts the hex digits so far, not the characters, so the allowed places do not shift
      // with earlier hyphens.
      if (units.size() != 36 || (digit != 8 && digit != 12 && digit != 16 && digit != 20)) {
        return nullptr;
      }
      continue;
    }
    const int value = HexValue(units[i]);
    // The limit of 32 also keeps digit / 2 inside the 16 bytes.
    if (value < 0 || digit >= 32) return nullptr;
    // Two digits share a byte: for "3F" it is first 0x03, then 0x03 << 4 | 0x0F = 0x3F.
    bytes[digit / 2] = static_cast<UInt8>(bytes[digit / 2] << 4 | value);
    ++digit;
  }
  if (digit != 32 || (units.size() != 32 && units.size() != 36)) return nullptr;
  return new VQCFUUID(bytes);
}

CFUUIDRef CFUUIDCreateWithBytes(CFAllocatorRef, UInt8 b0, UInt8 b1, UInt8 b2, UInt8 b3, UInt8 b4,
                                UInt8 b5, UInt8 b6, UInt8 b7, UInt8 b8, UInt8 b9, UInt8 b10,
                                UInt8 b11, UInt8 b12, UInt8 b13, UInt8 b14, UInt8 b15) {
  return new VQCFUUID({b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15});
}

CFUUIDRef CFUUIDCreateFromUUIDBytes(CFAllocatorRef, CFUUIDBytes bytes) {
  return new VQCFUUID(FromBytes(bytes));
}

CFUUIDRef CFUUIDGetConstantUUIDWithBytes(CFAllocatorRef, UInt8 b0, UInt8 b1, UInt8 b2, UInt8 b3,
                                         UInt8 b4, UInt8 b5, UInt8 b6, UInt8 b7, UInt8 b8, UInt8 b9,
                                         UInt8 b10, UInt8 b11, UInt8 b12, UInt8 b13, UInt8 b14,
                                         UInt8 b15) {
  static std::mutex mutex;
  static auto* interned = new std::map<std::array<UInt8, 16>, VQCFUUID*>();
  const std::array<UInt8, 16> bytes{b0, b1, b2,  b3,  b4,  b5,  b6,  b7,
                                    b8, b9, b10, b11, b12, b13, b14, b15};
  // The lock covers both lookup and insertion, so two threads asking for the same bytes get the
  // same object.
  std::lock_guard<std::mutex> lock(mutex);
  auto found = interned->find(bytes);
  if (found != interned->end()) return found->second;
  auto* uuid = new VQCFUUID(bytes);
  // Made immortal before it is entered, since the table and every caller share this pointer
  // without counting references.
  uuid->MakeImmortal();
  interned->emplace(bytes, uuid);
  return uuid;
}

CFStringRef CFUUIDCreateString(CFAllocatorRef, CFUUIDRef uuid) {
  const VQCFUUID* u = vq::cf::As<VQCFUUID>(uuid);
  return u == nullptr ? nullptr : vq::cf::String::Create(u->Describe(), false);
}

CFUUIDBytes CFUUIDGetUUIDBytes(CFUUIDRef uuid) {
  CFUUIDBytes result{};
  const VQCFUUID* u = vq::cf::As<VQCFUUID>(uuid);
  // CFUUIDBytes is sixteen single-byte fields without padding, so the array can be copied over it.
  // Any other object leaves the result all zero.
  if (u != nullptr) std::memcpy(&result, u->bytes.data(), sizeof result);
  return result;
}
