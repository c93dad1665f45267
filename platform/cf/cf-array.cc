// Arrays: a vector of element pointers whose references are managed by the callbacks.
#include "platform/cf/cf-array.h"

#include "platform/cf/cf-collection-object-internal.h"
#include "platform/cf/cf-string.h"

namespace {

const void* RetainObject(CFAllocatorRef, const void* value) {
  return CFRetain(value);
}
void ReleaseObject(CFAllocatorRef, const void* value) {
  CFRelease(value);
}
CFStringRef DescribeObject(const void* value) {
  return CFCopyDescription(value);
}
Boolean EqualObjects(const void* a, const void* b) {
  return CFEqual(a, b);
}

// Both ends are checked against the count: with 5 elements, {2, 3} ends at 5 and passes, {3, 3}
// ends at 6 and fails, and the empty range {5, 0} passes.
bool RangeInside(CFRange range, size_t count) {
  return range.location >= 0 && range.length >= 0 &&
         static_cast<size_t>(range.location + range.length) <= count;
}

// Gives null for an array created immutable, so each changing call that goes through here does
// nothing on such an array.
VQCFArray* Mutable(CFMutableArrayRef array) {
  VQCFArray* a = vq::cf::AsMutable<VQCFArray>(array);
  return a != nullptr && a->is_mutable ? a : nullptr;
}

// A capacity of 0 is no limit; with capacity 3, the third element still fits and a fourth does
// not.
bool HasRoom(const VQCFArray* a) {
  return a->capacity <= 0 || static_cast<CFIndex>(a->values.size()) < a->capacity;
}

}  // namespace

const CFArrayCallBacks kCFTypeArrayCallBacks = {0, RetainObject, ReleaseObject, DescribeObject,
                                                EqualObjects};

VQCFArray::VQCFArray(const CFArrayCallBacks* cbs, bool mutable_array, CFIndex max_count)
    : Object(kTypeID), is_mutable(mutable_array), capacity(max_count) {
  // The struct is copied, so the caller's callbacks need not outlive the array. With null,
  // call_backs keeps its zeroed members and elements are handled as plain pointers.
  if (cbs != nullptr) call_backs = *cbs;
}

VQCFArray::~VQCFArray() {
  for (const void* value : values) Drop(value);
}

const void* VQCFArray::Retained(const void* value) const {
  // Store the result, not the argument: a retain callback may return a different pointer from the
  // one it was given.
  return call_backs.retain != nullptr ? call_backs.retain(nullptr, value) : value;
}

void VQCFArray::Drop(const void* value) const {
  if (call_backs.release != nullptr) call_backs.release(nullptr, value);
}

bool VQCFArray::ValuesEqual(const void* a, const void* b) const {
  // Without an equal callback, two elements match only when they are the same pointer.
  return call_backs.equal != nullptr ? call_backs.equal(a, b) : a == b;
}

bool VQCFArray::Equals(const Object& other) const {
  // The cast relies on CFEqual having compared the type ids before it calls this.
  const auto& that = static_cast<const VQCFArray&>(other);
  if (values.size() != that.values.size()) return false;
  for (size_t i = 0; i < values.size(); ++i) {
    // Only this array's equal callback is consulted, not the one held by the other array.
    if (!ValuesEqual(values[i], that.values[i])) return false;
  }
  return true;
}

std::u16string VQCFArray::Describe() const {
  std::u16string text = u"(";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += u", ";
    if (call_backs.copyDescription != nullptr) {
      // The callback hands over a new string, which is copied into units and then released below.
      // Two elements described as a and b give "(a, b)".
      CFStringRef description = call_backs.copyDescription(values[i]);
      const CFIndex length = CFStringGetLength(description);
      std::u16string units(static_cast<size_t>(length), u'\0');
      CFStringGetCharacters(description, CFRangeMake(0, length),
                            reinterpret_cast<UniChar*>(units.data()));
      text += units;
      CFRelease(description);
    } else {
      text += u"<value>";
    }
  }
  return text + u")";
}

CFTypeID CFArrayGetTypeID(void) {
  return VQCFArray::kTypeID;
}

CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex numValues,
                         const CFArrayCallBacks* callBacks) {
  // A null values pointer is accepted only with a count of 0, which makes an empty array.
  if (numValues < 0 || (values == nullptr && numValues > 0)) return nullptr;
  auto* array = new VQCFArray(callBacks, false, 0);
  array->values.reserve(static_cast<size_t>(numValues));
  for (CFIndex i = 0; i < numValues; ++i) array->values.push_back(array->Retained(values[i]));
  return array;
}

CFArrayRef CFArrayCreateCopy(CFAllocatorRef, CFArrayRef array) {
  const VQCFArray* source = vq::cf::As<VQCFArray>(array);
  if (source == nullptr) return nullptr;
  // The copy uses the source's callbacks and takes its own reference to each element, so either
  // array can be destroyed first.
  auto* copy = new VQCFArray(&source->call_backs, false, 0);
  for (const void* value : source->values) copy->values.push_back(copy->Retained(value));
  return copy;
}

CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex capacity,
                                       const CFArrayCallBacks* callBacks) {
  if (capacity < 0) return nullptr;
  return new VQCFArray(callBacks, true, capacity);
}

CFMutableArrayRef CFArrayCreateMutableCopy(CFAllocatorRef, CFIndex capacity, CFArrayRef array) {
  const VQCFArray* source = vq::cf::As<VQCFArray>(array);
  // A positive capacity must hold what is already there: copying 3 elements with capacity 2 gives
  // null, while capacity 0 or 3 works.
  if (source == nullptr || capacity < 0 ||
      (capacity > 0 && capacity < static_cast<CFIndex>(source->values.size()))) {
    return nullptr;
  }
  auto* copy = new VQCFArray(&source->call_backs, true, capacity);
  for (const void* value : source->values) copy->values.push_back(copy->Retained(value));
  return copy;
}

CFIndex CFArrayGetCount(CFArrayRef array) {
  const VQCFArray* a = vq::cf::As<VQCFArray>(array);
  return a == nullptr ? 0 : static_cast<CFIndex>(a->values.size());
}

const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index) {
  const VQCFArray* a = vq::cf::As<VQCFArray>(array);
  if (a == nullptr || index < 0 || static_cast<size_t>(index) >= a->values.size()) {
    return nullptr;
  }
  return a->values[static_cast<size_t>(index)];
}

void CFArrayGetValues(CFArrayRef array, CFRange range, const void** values) {
  const VQCFArray* a = vq::cf::As<VQCFArray>(array);
  if (a == nullptr || values == nullptr || !RangeInside(range, a->values.size())) return;
  for (CFIndex i = 0; i < range.length; ++i) {
    // The output starts at slot 0 whatever the range: {2, 3} puts elements 2, 3 and 4 into
    // values[0] to values[2]. No references are taken, and a range that does not fit leaves the
    // buffer untouched.
    values[i] = a->values[static_cast<size_t>(range.location + i)];
  }
}

CFIndex CFArrayGetFirstIndexOfValue(CFArrayRef array, CFRange range, const void* value) {
  const VQCFArray* a = vq::cf::As<VQCFArray>(array);
  if (a == nullptr || !RangeInside(range, a->values.size())) return kCFNotFound;
  for (CFIndex i = range.location; i < range.location + range.length; ++i) {
    // The result counts from the start of the array, not of the range: searching {2, 3} with a
    // match on the last element gives 4.
    if (a->ValuesEqual(a->values[static_cast<size_t>(i)], value)) return i;
  }
  return kCFNotFound;
}

Boolean CFArrayContainsValue(CFArrayRef array, CFRange range, const void* value) {
  return CFArrayGetFirstIndexOfValue(array, range, value) != kCFNotFound;
}

void CFArrayApplyFunction(CFArrayRef array, CFRange range, CFArrayApplierFunction applier,
                          void* context) {
  const VQCFArray* a = vq::cf::As<VQCFArray>(array);
  if (a == nullptr || applier == nullptr || !RangeInside(range, a->values.size())) return;
  for (CFIndex i = range.location; i < range.location + range.length; ++i) {
    applier(a->values[static_cast<size_t>(i)], context);
  }
}

void CFArrayAppendValue(CFMutableArrayRef array, const void* value) {
  VQCFArray* a = Mutable(array);
  // A full array ignores the value without retaining it, so the caller learns of this only from
  // the count.
  if (a != nullptr && HasRoom(a)) a->values.push_back(a->Retained(value));
}

void CFArrayInsertValueAtIndex(CFMutableArrayRef array, CFIndex index, const void* value) {
  VQCFArray* a = Mutable(array);
  // An index equal to the count is allowed and inserts at the end.
  if (a == nullptr || !HasRoom(a) || index < 0 || static_cast<size_t>(index) > a->values.size()) {
    return;
  }
  a->values.insert(a->values.begin() + index, a->Retained(value));
}

void CFArraySetValueAtIndex(CFMutableArrayRef array, CFIndex index, const void* value) {
  VQCFArray* a = Mutable(array);
  if (a == nullptr || index < 0 || static_cast<size_t>(index) > a->values.size()) return;
  // Setting one past the end grows the array, so it goes through the append and its capacity
  // check. Replacing an existing element needs no room and works in a full array.
  if (static_cast<size_t>(index) == a->values.size()) {
    CFArrayAppendValue(array, value);
    return;
  }
  // Retain the new value before dropping the old one. If both are the same object and the array
  // holds its only reference, dropping first would destroy it; this way its count goes from 1 to 2
  // and back to 1.
  const void* retained = a->Retained(value);
  a->Drop(a->values[static_cast<size_t>(index)]);
  a->values[static_cast<size_t>(index)] = retained;
}

void CFArrayRemoveValueAtIndex(CFMutableArrayRef array, CFIndex index) {
  VQCFArray* a = Mutable(array);
  if (a == nullptr || index < 0 || static_cast<size_t>(index) >= a->values.size()) return;
  const void* removed = a->values[static_cast<size_t>(index)];
  // Take the element out before releasing it: the release may run a destructor or a custom
  // callback, which then no longer finds the pointer in the array.
  a->values.erase(a->values.begin() + index);
  a->Drop(removed);
}

void CFArrayRemoveAllValues(CFMutableArrayRef array) {
  VQCFArray* a = Mutable(array);
  if (a == nullptr) return;
  std::vector<const void*> removed;
  // The array is already empty when the first release runs, for the same reason as in
  // CFArrayRemoveValueAtIndex.
  removed.swap(a->values);
  for (const void* value : removed) a->Drop(value);
}

void CFArrayAppendArray(CFMutableArrayRef array, CFArrayRef other, CFRange otherRange) {
  const VQCFArray* source = vq::cf::As<VQCFArray>(other);
  if (source == nullptr || Mutable(array) == nullptr ||
      !RangeInside(otherRange, source->values.size())) {
    return;
  }
  // Copy first: other may be array itself.
  const std::vector<const void*> added(
      source->values.begin() + otherRange.location,
      source->values.begin() + otherRange.location + otherRange.length);
  // Each append retains with the destination's callbacks and checks the capacity again, so a
  // bounded array takes as many as fit: holding 4 of 5, it takes the first of three values and
  // ignores the rest.
  for (const void* value : added) CFArrayAppendValue(array, value);
}
