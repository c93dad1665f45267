// Byte buffers.
#include "platform/cf/cf-data.h"

#include <cstring>
#include <vector>

#include "platform/cf/cf-object-internal.h"

// Holds bytes in a vector behind an opaque reference, in a fixed or a changeable form. Reading
// calls accept both forms, while changing calls go through Mutable, which gives null for a fixed
// buffer so that they do nothing. The creating functions copy the bytes they are given, so buffers
// share no storage with each other or with the caller. Pointers handed out lead straight into the
// vector and may dangle once its length changes.
struct VQCFData final : vq::cf::Object {
  static constexpr CFTypeID kTypeID = vq::cf::kDataTypeID;
  VQCFData(std::vector<UInt8> content, bool mutable_data)
      : Object(kTypeID), bytes(std::move(content)), is_mutable(mutable_data) {}
  bool Equals(const Object& other) const override {
    return bytes == static_cast<const VQCFData&>(other).bytes;
  }
  CFHashCode Hash() const override {
    // Mixes in one byte at a time, so the order of the bytes counts; the product wraps at the
    // width of the unsigned type. Equal contents give equal hashes, as CFHash needs.
    CFHashCode hash = 1469598103934665603ULL;
    for (UInt8 b : bytes) hash = (hash ^ b) * 1099511628211ULL;
    return hash;
  }
  std::u16string Describe() const override {
    static const char digits[] = "0123456789abcdef";
    std::u16string text = u"<";
    for (UInt8 b : bytes) {
      // The high four bits come first: the byte 0x3f gives 3, then f.
      text.push_back(static_cast<char16_t>(digits[b >> 4]));
      text.push_back(static_cast<char16_t>(digits[b & 15]));
    }
    return text + u">";
  }
  std::vector<UInt8> bytes;
  bool is_mutable;
};

namespace {

VQCFData* Mutable(CFMutableDataRef data) {
  VQCFData* d = vq::cf::AsMutable<VQCFData>(data);
  return d != nullptr && d->is_mutable ? d : nullptr;
}

// The end may touch the size: in 4 bytes, {1, 3} fits, as does the empty range {4, 0}, but {2, 3}
// does not.
bool RangeInside(CFRange range, size_t size) {
  return range.location >= 0 && range.length >= 0 &&
         static_cast<size_t>(range.location + range.length) <= size;
}

}  // namespace

CFTypeID CFDataGetTypeID(void) {
  return VQCFData::kTypeID;
}

CFDataRef CFDataCreate(CFAllocatorRef, const UInt8* bytes, CFIndex length) {
  if (length < 0 || (bytes == nullptr && length > 0)) return nullptr;
  return new VQCFData(std::vector<UInt8>(bytes, bytes + length), false);
}

CFDataRef CFDataCreateCopy(CFAllocatorRef, CFDataRef data) {
  const VQCFData* d = vq::cf::As<VQCFData>(data);
  return d == nullptr ? nullptr : new VQCFData(d->bytes, false);
}

CFMutableDataRef CFDataCreateMutable(CFAllocatorRef, CFIndex capacity) {
  // The capacity is checked only for its sign; it neither reserves space nor limits growth.
  if (capacity < 0) return nullptr;
  return new VQCFData(std::vector<UInt8>(), true);
}

CFMutableDataRef CFDataCreateMutableCopy(CFAllocatorRef, CFIndex, CFDataRef data) {
  const VQCFData* d = vq::cf::As<VQCFData>(data);
  return d == nullptr ? nullptr : new VQCFData(d->bytes, true);
}

CFIndex CFDataGetLength(CFDataRef data) {
  const VQCFData* d = vq::cf::As<VQCFData>(data);
  return d == nullptr ? 0 : static_cast<CFIndex>(d->bytes.size());
}

const UInt8* CFDataGetBytePtr(CFDataRef data) {
  const VQCFData* d = vq::cf::As<VQCFData>(data);
  return d == nullptr ? nullptr : d->bytes.data();
}

UInt8* CFDataGetMutableBytePtr(CFMutableDataRef data) {
  VQCFData* d = Mutable(data);
  return d == nullptr ? nullptr : d->bytes.data();
}

void CFDataGetBytes(CFDataRef data, CFRange range, UInt8* buffer) {
  const VQCFData* d = vq::cf::As<VQCFData>(data);
  if (d == nullptr || buffer == nullptr || !RangeInside(range, d->bytes.size())) return;
  // The data pointer of an empty vector may be null, which memcpy must not be given even for 0
  // bytes.
  if (range.length > 0) {
    std::memcpy(buffer, d->bytes.data() + range.location, static_cast<size_t>(range.length));
  }
}

void CFDataSetLength(CFMutableDataRef data, CFIndex length) {
  VQCFData* d = Mutable(data);
  // A shorter length cuts bytes off the end, and a longer one adds zero bytes.
  if (d != nullptr && length >= 0) d->bytes.resize(static_cast<size_t>(length), 0);
}

void CFDataIncreaseLength(CFMutableDataRef data, CFIndex extraLength) {
  VQCFData* d = Mutable(data);
  if (d != nullptr && extraLength > 0) {
    d->bytes.resize(d->bytes.size() + static_cast<size_t>(extraLength), 0);
  }
}

void CFDataAppendBytes(CFMutableDataRef data, const UInt8* bytes, CFIndex length) {
  VQCFData* d = Mutable(data);
  if (d != nullptr && bytes != nullptr && length > 0)
    d->bytes.insert(d->bytes.end(), bytes, bytes + length);
}

void CFDataReplaceBytes(CFMutableDataRef data, CFRange range, const UInt8* newBytes,
                        CFIndex newLength) {
  VQCFData* d = Mutable(data);
  if (d == nullptr || !RangeInside(range, d->bytes.size()) || newLength < 0 ||
      (newBytes == nullptr && newLength > 0)) {
    return;
  }
  const std::vector<UInt8> replacement(newBytes, newBytes + newLength);  // may alias d
  // Erasing first leaves the gap's position unchanged for the insert: replacing {1, 2} in 01 02 03
  // 04 with 09 gives 01 04, then 01 09 04. The two lengths may differ, and an empty range makes
  // this a plain insertion.
  d->bytes.erase(d->bytes.begin() + range.location,
                 d->bytes.begin() + range.location + range.length);
  d->bytes.insert(d->bytes.begin() + range.location, replacement.begin(), replacement.end());
}

void CFDataDeleteBytes(CFMutableDataRef data, CFRange range) {
  // Deleting is replacing with nothing, so a range that does not fit changes nothing here either.
  CFDataReplaceBytes(data, range, nullptr, 0);
}
