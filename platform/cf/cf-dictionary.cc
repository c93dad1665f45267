// Dictionaries: entries in insertion order with their key hashes, so a lookup compares keys
// only where the hashes agree. The dictionaries of this system hold tens of keys.
#include "platform/cf/cf-dictionary.h"

#include "platform/cf/cf-collection-object-internal.h"
#include "platform/cf/cf-string.h"

namespace {

// Stores key-value pairs in a flat vector and implements the public dictionary calls on top of it.
// The callbacks in this first block plug object retain, release, equality and hashing into the
// predefined callback tables, and a dictionary copies its tables when it is constructed. The
// public functions check the reference, then go through Find for lookups and through Put, Remove
// or Clear for changes, so reference counting stays in those three methods. Mutating calls also
// pass through Mutable, which turns away immutable dictionaries. Nothing here locks, so callers
// that share a mutable dictionary between threads must do so themselves.
const void* RetainObject(CFAllocatorRef, const void* value) {
  return CFRetain(value);
}
// Takes the place of a plain retain for keys. A string key is replaced by an immutable copy, so
// changing a mutable string after insertion cannot make the stored key disagree with its stored
// hash. Other kinds of key are just retained. The result may therefore be a different pointer from
// the one passed in, and Put must store the returned one.
const void* CopyStringKey(CFAllocatorRef, const void* value) {
  if (CFGetTypeID(value) == CFStringGetTypeID()) {
    return CFStringCreateCopy(nullptr, static_cast<CFStringRef>(value));
  }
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
CFHashCode HashObject(const void* value) {
  return CFHash(value);
}

// Gives nullptr for a null reference, for another kind of object and for an immutable dictionary.
// The mutating calls below then do nothing, so a caller gets no sign that the change was dropped.
VQCFDictionary* Mutable(CFMutableDictionaryRef dict) {
  VQCFDictionary* d = vq::cf::AsMutable<VQCFDictionary>(dict);
  return d != nullptr && d->is_mutable ? d : nullptr;
}

// Turns one key or value into UTF-16 text. The callback hands over a reference that this function
// owns, hence the release once the characters are copied out. Without a callback the pointer may
// not be an object at all, so a fixed placeholder is used.
std::u16string Describe(CFDictionaryCopyDescriptionCallBack describe, const void* value) {
  if (describe == nullptr) return u"<value>";
  CFStringRef description = describe(value);
  const CFIndex length = CFStringGetLength(description);
  std::u16string units(static_cast<size_t>(length), u'\0');
  CFStringGetCharacters(description, CFRangeMake(0, length),
                        reinterpret_cast<UniChar*>(units.data()));
  CFRelease(description);
  return units;
}

}  // namespace

const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {
    0, RetainObject, ReleaseObject, DescribeObject, EqualObjects, HashObject};
const CFDictionaryKeyCallBacks kCFCopyStringDictionaryKeyCallBacks = {
    0, CopyStringKey, ReleaseObject, DescribeObject, EqualObjects, HashObject};
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {0, RetainObject, ReleaseObject,
                                                                    DescribeObject, EqualObjects};

VQCFDictionary::VQCFDictionary(const CFDictionaryKeyCallBacks* key_cbs,
                               const CFDictionaryValueCallBacks* value_cbs, bool mutable_dict)
    : Object(kTypeID), is_mutable(mutable_dict) {
  // The tables are copied by value, so the caller's structs need not outlive this call. A null
  // table leaves the member at its default.
  if (key_cbs != nullptr) key_call_backs = *key_cbs;
  if (value_cbs != nullptr) value_call_backs = *value_cbs;
}

VQCFDictionary::~VQCFDictionary() {
  Clear();
}

// The same function serves stored keys and looked-up keys, which is what makes the comparison of
// hashes in Find meaningful. Without a hash callback the pointer value itself is the hash.
CFHashCode VQCFDictionary::HashKey(const void* key) const {
  return key_call_backs.hash != nullptr ? key_call_backs.hash(key)
                                        : reinterpret_cast<CFHashCode>(key);
}

// Identical pointers match without calling the callback. With no equal callback, identity is the
// only way to match.
bool VQCFDictionary::KeysEqual(const void* a, const void* b) const {
  return a == b || (key_call_backs.equal != nullptr && key_call_backs.equal(a, b));
}

// Linear scan in insertion order. Equal keys must have equal hashes, because a differing hash
// skips the comparison entirely. The returned pointer points into the vector and is good only
// until entries is next changed.
const VQCFDictionary::Entry* VQCFDictionary::Find(const void* key) const {
  const CFHashCode hash = HashKey(key);
  for (const Entry& entry : entries) {
    if (entry.hash == hash && KeysEqual(entry.key, key)) return &entry;
  }
  return nullptr;
}

// The single insertion path; the two flags choose the behaviour. Set passes add and replace, Add
// passes only add, Replace passes only replace. With key a already holding 1, putting 2 gives 2
// for Set and Replace but leaves 1 for Add; with a absent, Replace stores nothing.
void VQCFDictionary::Put(const void* key, const void* value, bool add, bool replace) {
  // The new value is retained before anything is released. If it is the very object already
  // stored, releasing first could drop its last reference. The paths that store nothing undo this
  // retain.
  const void* new_value =
      value_call_backs.retain != nullptr ? value_call_backs.retain(nullptr, value) : value;
  auto* entry = const_cast<Entry*>(Find(key));
  if (entry != nullptr) {
    if (!replace) {
      if (value_call_backs.release != nullptr) value_call_backs.release(nullptr, new_value);
      return;
    }
    // The entry is updated before the old value is released, so code run by that release already
    // finds the new value. The stored key and its position stay as they were, and the key passed
    // in is not retained.
    const void* old_value = entry->value;
    entry->value = new_value;
    if (value_call_backs.release != nullptr) value_call_backs.release(nullptr, old_value);
    return;
  }
  if (!add) {
    if (value_call_backs.release != nullptr) value_call_backs.release(nullptr, new_value);
    return;
  }
  const void* new_key =
      key_call_backs.retain != nullptr ? key_call_backs.retain(nullptr, key) : key;
  // The hash is taken from the key returned by the retain callback, since that is the key later
  // lookups are compared with. Appending may move the vector's storage, which invalidates pointers
  // obtained from Find.
  entries.push_back(Entry{HashKey(new_key), new_key, new_value});
}

void VQCFDictionary::Remove(const void* key) {
  const Entry* found = Find(key);
  if (found == nullptr) return;
  // The entry is copied out and erased before its references are dropped. The release callbacks
  // may run arbitrary destructors, and the key argument may itself be the stored key, so nothing
  // may depend on the entry after this.
  const Entry removed = *found;
  entries.erase(entries.begin() + (found - entries.data()));
  if (key_call_backs.release != nullptr) key_call_backs.release(nullptr, removed.key);
  if (value_call_backs.release != nullptr) value_call_backs.release(nullptr, removed.value);
}

void VQCFDictionary::Clear() {
  // Swapping the entries into a local first leaves the dictionary empty while the callbacks run,
  // so a callback that reaches back into it does not disturb this loop.
  std::vector<Entry> removed;
  removed.swap(entries);
  for (const Entry& entry : removed) {
    if (key_call_backs.release != nullptr) key_call_backs.release(nullptr, entry.key);
    if (value_call_backs.release != nullptr) value_call_backs.release(nullptr, entry.value);
  }
}

// Order does not matter. With equal counts and distinct keys on both sides, finding a match for
// each entry here is enough, and no second pass in the other direction is needed. The cast relies
// on the caller having checked that both objects are of the same kind.
bool VQCFDictionary::Equals(const Object& other) const {
  const auto& that = static_cast<const VQCFDictionary&>(other);
  if (entries.size() != that.entries.size()) return false;
  for (const Entry& entry : entries) {
    const Entry* match = that.Find(entry.key);
    if (match == nullptr) return false;
    const bool same = value_call_backs.equal != nullptr
                          ? value_call_backs.equal(entry.value, match->value)
                          : entry.value == match->value;
    if (!same) return false;
  }
  return true;
}

std::u16string VQCFDictionary::Describe() const {
  std::u16string text = u"{";
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) text += u"; ";
    // The leading :: selects the helper above, which this method's own name would otherwise hide.
    // Two entries without description callbacks read {<value> = <value>; <value> = <value>}.
    text += ::Describe(key_call_backs.copyDescription, entries[i].key);
    text += u" = ";
    text += ::Describe(value_call_backs.copyDescription, entries[i].value);
  }
  return text + u"}";
}

CFTypeID CFDictionaryGetTypeID(void) {
  return VQCFDictionary::kTypeID;
}

CFDictionaryRef CFDictionaryCreate(CFAllocatorRef, const void** keys, const void** values,
                                   CFIndex numValues, const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks) {
  // Null arrays are accepted only together with a count of zero, which gives an empty dictionary.
  if (numValues < 0 || (numValues > 0 && (keys == nullptr || values == nullptr))) {
    return nullptr;
  }
  auto* dict = new VQCFDictionary(keyCallBacks, valueCallBacks, false);
  // Duplicate keys collapse, the last value winning in the first key's position: keys a, b, a with
  // values 1, 2, 3 give a = 3, b = 2, a count of 2.
  for (CFIndex i = 0; i < numValues; ++i) dict->Put(keys[i], values[i], true, true);
  return dict;
}

CFDictionaryRef CFDictionaryCreateCopy(CFAllocatorRef, CFDictionaryRef dict) {
  const VQCFDictionary* source = vq::cf::As<VQCFDictionary>(dict);
  if (source == nullptr) return nullptr;
  // Builds a separate object with the source's callbacks, even when the source is already
  // immutable. Going through Put gives the copy its own references to the keys and values.
  auto* copy = new VQCFDictionary(&source->key_call_backs, &source->value_call_backs, false);
  for (const auto& entry : source->entries) copy->Put(entry.key, entry.value, true, true);
  return copy;
}

// The capacity argument is ignored; the vector grows as entries are added.
CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex,
                                                 const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks) {
  return new VQCFDictionary(keyCallBacks, valueCallBacks, true);
}

CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef, CFIndex,
                                                     CFDictionaryRef dict) {
  const VQCFDictionary* source = vq::cf::As<VQCFDictionary>(dict);
  if (source == nullptr) return nullptr;
  auto* copy = new VQCFDictionary(&source->key_call_backs, &source->value_call_backs, true);
  for (const auto& entry : source->entries) copy->Put(entry.key, entry.value, true, true);
  return copy;
}

CFIndex CFDictionaryGetCount(CFDictionaryRef dict) {
  const VQCFDictionary* d = vq::cf::As<VQCFDictionary>(dict);
  return d == nullptr ? 0 : static_cast<CFIndex>(d->entries.size());
}

// A stored null value and an absent key both give nullptr here; CFDictionaryGetValueIfPresent
// tells them apart.
const void* CFDictionaryGetValue(CFDictionaryRef dict, const void* key) {
  const VQCFDictionary* d = vq::cf::As<VQCFDictionary>(dict);
  const VQCFDictionary::Entry* entry = d == nullptr ? nullptr : d->Find(key);
  return entry == nullptr ? nullptr : entry->value;
}

Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dict, const void* key, const void** value) {
  const VQCFDictionary* d = vq::cf::As<VQCFDictionary>(dict);
  const VQCFDictionary::Entry* entry = d == nullptr ? nullptr : d->Find(key);
  if (entry == nullptr) return false;
  if (value != nullptr) *value = entry->value;
  return true;
}

Boolean CFDictionaryContainsKey(CFDictionaryRef dict, const void* key) {
  return CFDictionaryGetValueIfPresent(dict, key, nullptr);
}

// Values have no stored hash, so this compares them one by one until the first match.
Boolean CFDictionaryContainsValue(CFDictionaryRef dict, const void* value) {
  const VQCFDictionary* d = vq::cf::As<VQCFDictionary>(dict);
  if (d == nullptr) return false;
  for (const auto& entry : d->entries) {
    const bool same = d->value_call_backs.equal != nullptr
                          ? d->value_call_backs.equal(entry.value, value)
                          : entry.value == value;
    if (same) return true;
  }
  return false;
}

void CFDictionaryGetKeysAndValues(CFDictionaryRef dict, const void** keys, const void** values) {
  const VQCFDictionary* d = vq::cf::As<VQCFDictionary>(dict);
  if (d == nullptr) return;
  for (size_t i = 0; i < d->entries.size(); ++i) {
    if (keys != nullptr) keys[i] = d->entries[i].key;
    if (values != nullptr) values[i] = d->entries[i].value;
  }
}

void CFDictionaryApplyFunction(CFDictionaryRef dict, CFDictionaryApplierFunction applier,
                               void* context) {
  const VQCFDictionary* d = vq::cf::As<VQCFDictionary>(dict);
  if (d == nullptr || applier == nullptr) return;
  // Iterates over a copy of the entry list, because the applier may add or remove entries and so
  // move the vector's storage. Pairs added during the walk are not visited.
  const std::vector<VQCFDictionary::Entry> snapshot = d->entries;
  for (const auto& entry : snapshot) applier(entry.key, entry.value, context);
}

void CFDictionarySetValue(CFMutableDictionaryRef dict, const void* key, const void* value) {
  VQCFDictionary* d = Mutable(dict);
  if (d != nullptr) d->Put(key, value, true, true);
}

void CFDictionaryAddValue(CFMutableDictionaryRef dict, const void* key, const void* value) {
  VQCFDictionary* d = Mutable(dict);
  if (d != nullptr) d->Put(key, value, true, false);
}

void CFDictionaryReplaceValue(CFMutableDictionaryRef dict, const void* key, const void* value) {
  VQCFDictionary* d = Mutable(dict);
  if (d != nullptr) d->Put(key, value, false, true);
}

void CFDictionaryRemoveValue(CFMutableDictionaryRef dict, const void* key) {
  VQCFDictionary* d = Mutable(dict);
  if (d != nullptr) d->Remove(key);
}

void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dict) {
  VQCFDictionary* d = Mutable(dict);
  if (d != nullptr) d->Clear();
}
