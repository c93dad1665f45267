// The plug-in host: factories from Info.plist (CFPlugInFactories: factory UUID to function
// name; CFPlugInTypes: type UUID to factory UUIDs) or registered at run time, instance
// creation through them, and per-factory instance counts. When two bundles declare the same
// factory UUID, the first registered keeps it.
#include <algorithm>
#include <cstring>

#include "platform/cf/bundle-object-internal.h"
#include "platform/cf/cf-array.h"
#include "platform/cf/cf-dictionary.h"
#include "platform/cf/cf-string-object-internal.h"
#include "platform/cf/cf-uuid.h"
#include "platform/cf/scoped-cf.h"

namespace vq::cf {

// Keeps the table that links factory UUIDs to functions and plug-in types, and creates instances
// through it. UUID objects are reduced to byte-array keys, so entries are compared by content
// rather than by reference. Entries come from a bundle's property list, from run-time registration
// or from instance counting, and an entry made by one route can be completed by another. The
// public functions take the registry's mutex before touching an entry, while the helpers that
// receive a Registry do not lock. A factory must be registered before types can be attached to it,
// and it must list a type before it can create an instance of it.
UUIDKey KeyOf(CFUUIDRef uuid) {
  const CFUUIDBytes bytes = CFUUIDGetUUIDBytes(uuid);
  UUIDKey key;
  std::memcpy(key.data(), &bytes, key.size());
  return key;
}

// Linear search by key. The pointer refers to an entry owned by the registry, so use it only while
// the registry lock is held and before entries are added or erased.
Factory* FindFactory(Registry& registry, const UUIDKey& id) {
  for (Factory& factory : registry.factories) {
    if (factory.id == id) return &factory;
  }
  return nullptr;
}

namespace {

// The factory entry for id, created when missing.
Factory& FactoryFor(Registry& registry, const UUIDKey& id) {
  Factory* found = FindFactory(registry, id);
  if (found != nullptr) return *found;
  registry.factories.emplace_back();
  registry.factories.back().id = id;
  return registry.factories.back();
}

// Parses a UUID text value; false when value is not a string holding a UUID.
bool KeyFromString(const void* value, UUIDKey* key) {
  // The kind is checked first because property list values can be of other types and the cast
  // below checks nothing.
  if (CFGetTypeID(value) != CFStringGetTypeID()) return false;
  ScopedCF<CFUUIDRef> uuid(CFUUIDCreateFromString(nullptr, static_cast<CFStringRef>(value)));
  if (!uuid) return false;
  *key = KeyOf(uuid.get());
  return true;
}

// Carries the two arguments AddFactory and AddType need through the single context pointer of
// CFDictionaryApplyFunction. It lives on the caller's stack for the duration of that call.
struct Declarations {
  Registry* registry;
  VQCFBundle* bundle;
};

// Called once per CFPlugInFactories entry; a malformed pair is skipped without affecting the
// others. Only the function's name is recorded here. The function itself is looked up when an
// instance is first requested.
void AddFactory(const void* key, const void* value, void* context) {
  auto* declarations = static_cast<Declarations*>(context);
  UUIDKey id;
  if (!KeyFromString(key, &id) || CFGetTypeID(value) != CFStringGetTypeID()) return;
  Factory& factory = FactoryFor(*declarations->registry, id);
  // An entry with neither bundle nor function exists merely because something else mentioned the
  // id, such as an instance count. It is still free to claim, and its count is kept.
  if (factory.bundle != nullptr || factory.function != nullptr) return;  // first one wins
  factory.bundle = declarations->bundle;
  factory.function_name = ToUTF8(TextOf(static_cast<CFStringRef>(value)));
}

// Called once per CFPlugInTypes entry. The property list maps a type to its factories, while the
// registry stores the reverse, so the type is added to each listed factory that belongs to this
// bundle.
void AddType(const void* key, const void* value, void* context) {
  auto* declarations = static_cast<Declarations*>(context);
  UUIDKey type;
  if (!KeyFromString(key, &type) || CFGetTypeID(value) != CFArrayGetTypeID()) return;
  const auto factories = static_cast<CFArrayRef>(value);
  for (CFIndex i = 0; i < CFArrayGetCount(factories); ++i) {
    UUIDKey id;
    if (!KeyFromString(CFArrayGetValueAtIndex(factories, i), &id)) continue;
    Factory& factory = FactoryFor(*declarations->registry, id);
    if (factory.bundle != declarations->bundle) continue;  // declared by another bundle
    // Keeps the list free of duplicates, for instance when the property list names the same
    // factory twice under one type.
    if (std::find(factory.types.begin(), factory.types.end(), type) == factory.types.end()) {
      factory.types.push_back(type);
    }
  }
}

// The inverse of KeyOf. It returns a created reference that the caller must release.
CFUUIDRef UUIDFromKey(const UUIDKey& key) {
  CFUUIDBytes bytes;
  std::memcpy(&bytes, key.data(), sizeof bytes);
  return CFUUIDCreateFromUUIDBytes(nullptr, bytes);
}

// Collects the ids of factories that list the type, in registry order. A null bundle filter means
// all factories, including those registered at run time. The caller owns the returned array, which
// is empty rather than null when nothing matches.
CFArrayRef FactoriesFor(CFUUIDRef typeUUID, const VQCFBundle* only) {
  Registry& registry = GetRegistry();
  std::lock_guard<std::recursive_mutex> lock(registry.mutex);
  CFMutableArrayRef found = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  if (typeUUID == nullptr) return found;
  const UUIDKey type = KeyOf(typeUUID);
  for (const Factory& factory : registry.factories) {
    if (only != nullptr && factory.bundle != only) continue;
    if (std::find(factory.types.begin(), factory.types.end(), type) == factory.types.end()) {
      continue;
    }
    // The array retains the UUID itself, so the reference created here is dropped at the end of
    // each pass.
    ScopedCF<CFUUIDRef> id(UUIDFromKey(factory.id));
    CFArrayAppendValue(found, id.get());
  }
  return found;
}

}  // namespace

// Takes no lock of its own; the registry passed in must already be protected by the caller.
void RegisterBundleFactories(Registry& registry, VQCFBundle* bundle) {
  Declarations declarations{&registry, bundle};
  const void* factories = CFDictionaryGetValue(bundle->info, CFSTR("CFPlugInFactories"));
  if (CFGetTypeID(factories) == CFDictionaryGetTypeID()) {
    CFDictionaryApplyFunction(static_cast<CFDictionaryRef>(factories), AddFactory, &declarations);
  }
  // Types must come after factories: AddType accepts only entries whose bundle is already this
  // one, and AddFactory is what sets that. In the reverse order the types of a newly declared
  // factory would be skipped.
  const void* types = CFDictionaryGetValue(bundle->info, CFSTR("CFPlugInTypes"));
  if (CFGetTypeID(types) == CFDictionaryGetTypeID()) {
    CFDictionaryApplyFunction(static_cast<CFDictionaryRef>(types), AddType, &declarations);
  }
}

}  // namespace vq::cf

using vq::cf::Factory;
using vq::cf::GetRegistry;
using vq::cf::KeyOf;
using vq::cf::Registry;

// A plug-in is simply a bundle here, so the two share one type ID and the calls below pass the
// same reference through.
CFTypeID CFPlugInGetTypeID(void) {
  return CFBundleGetTypeID();
}

CFPlugInRef CFPlugInCreate(CFAllocatorRef alloc, CFURLRef plugInURL) {
  return CFBundleCreate(alloc, plugInURL);
}

CFBundleRef CFPlugInGetBundle(CFPlugInRef plugIn) {
  return plugIn;
}

CFArrayRef CFPlugInFindFactoriesForPlugInType(CFUUIDRef typeUUID) {
  return vq::cf::FactoriesFor(typeUUID, nullptr);
}

CFArrayRef CFPlugInFindFactoriesForPlugInTypeInPlugIn(CFUUIDRef typeUUID, CFPlugInRef plugIn) {
  const VQCFBundle* bundle = vq::cf::As<VQCFBundle>(plugIn);
  // A reference that is not a bundle must stop here. Passed on as null, it would mean no filter
  // and return the factories of all bundles.
  if (bundle == nullptr) return CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks);
  return vq::cf::FactoriesFor(typeUUID, bundle);
}

// Returns null when the factory is unknown, does not list the requested type or has no function
// that can be found. Otherwise the result is whatever the factory function returns.
void* CFPlugInInstanceCreate(CFAllocatorRef allocator, CFUUIDRef factoryUUID, CFUUIDRef typeUUID) {
  if (factoryUUID == nullptr || typeUUID == nullptr) return nullptr;
  CFPlugInFactoryFunction function = nullptr;
  {
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    Factory* factory = vq::cf::FindFactory(registry, KeyOf(factoryUUID));
    if (factory == nullptr) return nullptr;
    const vq::cf::UUIDKey type = KeyOf(typeUUID);
    if (std::find(factory->types.begin(), factory->types.end(), type) == factory->types.end()) {
      return nullptr;
    }
    // Resolves a bundle's function by name on first use and stores it in the entry for later
    // calls. A failed look-up leaves it null, so the next request tries again. Functions
    // registered at run time are already set and skip this.
    if (factory->function == nullptr && factory->bundle != nullptr) {
      vq::ScopedCF<CFStringRef> name(CFStringCreateWithCString(
          nullptr, factory->function_name.c_str(), kCFStringEncodingUTF8));
      factory->function = reinterpret_cast<CFPlugInFactoryFunction>(
          CFBundleGetFunctionPointerForName(factory->bundle, name.get()));
    }
    // Copied to a local because the entry may be changed or erased by another thread once the lock
    // is released.
    function = factory->function;
  }
  // The factory runs without the registry lock: it calls back into the registry (bundle
  // look-up, instance counts).
  return function == nullptr ? nullptr : function(allocator, typeUUID);
}

Boolean CFPlugInRegisterFactoryFunction(CFUUIDRef factoryUUID, CFPlugInFactoryFunction func) {
  if (factoryUUID == nullptr || func == nullptr) return false;
  Registry& registry = GetRegistry();
  std::lock_guard<std::recursive_mutex> lock(registry.mutex);
  Factory* existing = vq::cf::FindFactory(registry, KeyOf(factoryUUID));
  // An id that already has a bundle or function is refused, so a run-time registration cannot
  // replace a bundle's factory. An entry created only by instance counting is filled in instead,
  // keeping its count.
  if (existing != nullptr && (existing->bundle != nullptr || existing->function != nullptr)) {
    return false;
  }
  if (existing == nullptr) {
    registry.factories.emplace_back();
    existing = &registry.factories.back();
    existing->id = KeyOf(factoryUUID);
  }
  existing->function = func;
  return true;
}

// Fails for an unknown factory rather than creating one. Registering the same type again changes
// nothing and still returns true.
Boolean CFPlugInRegisterPlugInType(CFUUIDRef factoryUUID, CFUUIDRef typeUUID) {
  if (factoryUUID == nullptr || typeUUID == nullptr) return false;
  Registry& registry = GetRegistry();
  std::lock_guard<std::recursive_mutex> lock(registry.mutex);
  Factory* factory = vq::cf::FindFactory(registry, KeyOf(factoryUUID));
  if (factory == nullptr) return false;
  const vq::cf::UUIDKey type = KeyOf(typeUUID);
  if (std::find(factory->types.begin(), factory->types.end(), type) == factory->types.end()) {
    factory->types.push_back(type);
  }
  return true;
}

Boolean CFPlugInUnregisterFactory(CFUUIDRef factoryUUID) {
  if (factoryUUID == nullptr) return false;
  Registry& registry = GetRegistry();
  std::lock_guard<std::recursive_mutex> lock(registry.mutex);
  const vq::cf::UUIDKey id = KeyOf(factoryUUID);
  const auto found = std::find_if(registry.factories.begin(), registry.factories.end(),
                                  [&](const Factory& f) { return f.id == id; });
  if (found == registry.factories.end()) return false;
  // Removes the whole entry, with its types and its instance count. The id can then be registered
  // afresh, and a later instance count starts again from zero.
  registry.factories.erase(found);
  return true;
}

void CFPlugInAddInstanceForFactory(CFUUIDRef factoryID) {
  if (factoryID == nullptr) return;
  Registry& registry = GetRegistry();
  std::lock_guard<std::recursive_mutex> lock(registry.mutex);
  Factory* factory = vq::cf::FindFactory(registry, KeyOf(factoryID));
  if (factory == nullptr) {  // counted even for a factory the host does not know
    registry.factories.emplace_back();
    factory = &registry.factories.back();
    factory->id = KeyOf(factoryID);
  }
  ++factory->instances;
}

void CFPlugInRemoveInstanceForFactory(CFUUIDRef factoryID) {
  if (factoryID == nullptr) return;
  Registry& registry = GetRegistry();
  std::lock_guard<std::recursive_mutex> lock(registry.mutex);
  Factory* factory = vq::cf::FindFactory(registry, KeyOf(factoryID));
  // The count stops at zero, so a surplus removal has no effect. The entry stays in the registry
  // when its count reaches zero.
  if (factory != nullptr && factory->instances > 0) --factory->instances;
}

// An id without an entry gives 0, the same as a known factory with no counted instances.
CFIndex VQPlugInGetInstanceCountForFactory(CFUUIDRef factoryID) {
  if (factoryID == nullptr) return 0;
  Registry& registry = GetRegistry();
  std::lock_guard<std::recursive_mutex> lock(registry.mutex);
  const Factory* factory = vq::cf::FindFactory(registry, KeyOf(factoryID));
  return factory == nullptr ? 0 : factory->instances;
}
