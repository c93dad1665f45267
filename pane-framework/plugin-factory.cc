// The plug-in factory and the instance record it makes: QueryInterface, AddRef and Release.
#include <cstdlib>

#include "pane-framework/pane-constants.h"
#include "pane-framework/plugin-interface.h"
#include "pane-framework/shell-internal.h"
#include "pane-framework/statuses.h"
#include "platform/cf/cf-array.h"
#include "platform/cf/cf-bundle.h"
#include "platform/cf/cf-dictionary.h"
#include "platform/cf/cf-plugin.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/scoped-cf.h"

using vq::ScopedCF;

namespace {

ULONG IUnknownAddRef(void* thisPointer) {
  auto* instance = static_cast<VQPDEInstance*>(thisPointer);
  if (instance == nullptr) return 0;
  return ++instance->refCount;
}

ULONG IUnknownRelease(void* thisPointer) {
  auto* instance = static_cast<VQPDEInstance*>(thisPointer);
  if (instance == nullptr || instance->refCount == 0) return 0;
  if (--instance->refCount > 0) return instance->refCount;
  // The last reference undoes the steps of PDEPluginFactory. The unregistration needs the factory
  // id, so the id is released after it, and the instance that holds the id is freed last.
  CFPlugInRemoveInstanceForFactory(instance->factoryID);
  CFRelease(instance->factoryID);
  std::free(instance);
  return 0;
}

HRESULT QueryInterface(void* thisPointer, REFIID iid, LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  ScopedCF<CFUUIDRef> requested(CFUUIDCreateFromUUIDBytes(kCFAllocatorDefault, iid));
  ScopedCF<CFUUIDRef> pane(
      CFUUIDCreateFromString(kCFAllocatorDefault, CFSTR(kVQPDEInterfaceString)));
  // IUnknown is answered by the instance itself with one more reference, which the caller gives
  // back through Release.
  if (requested && CFEqual(requested.get(), IUnknownUUID)) {
    auto* instance = static_cast<VQPDEInstance*>(thisPointer);
    instance->vtable->AddRef(instance);
    *ppv = instance;
    return S_OK;
  }
  // A pane object counts its own references from 1 and leaves the instance's count alone, so the
  // two are released separately.
  if (requested && pane && CFEqual(requested.get(), pane.get())) {
    // Each request yields a new object; when storage for it runs out the caller gets null and
    // an out-of-memory status, never an object without its table.
    PMPlugInHeaderInterface* object = vq::pane::CreatePaneInterface(std::malloc);
    *ppv = object;
    if (object == nullptr) return kVQInterfaceMemoryErr;
    return S_OK;
  }
  *ppv = nullptr;
  return kVQNoInterfaceErr;
}

// The factory id that the bundle's CFPlugInTypes names first for typeUUID, or null.
CFUUIDRef CopyFactoryID(CFUUIDRef typeUUID) {
  ScopedCF<CFStringRef> identifier(
      CFStringCreateWithCString(kCFAllocatorDefault, kPaneBundleIdentifier, kCFStringEncodingUTF8));
  CFBundleRef bundle = identifier ? CFBundleGetBundleWithIdentifier(identifier.get()) : nullptr;
  if (bundle == nullptr) return nullptr;
  // Property-list values can have different types, so each level is checked before use: a
  // dictionary, then an array with at least one entry, then a string. A plug-in type listed with
  // factories A and B gives A.
  CFTypeRef types = CFBundleGetValueForInfoDictionaryKey(bundle, CFSTR("CFPlugInTypes"));
  if (types == nullptr || CFGetTypeID(types) != CFDictionaryGetTypeID()) return nullptr;
  ScopedCF<CFStringRef> typeString(CFUUIDCreateString(kCFAllocatorDefault, typeUUID));
  if (!typeString) return nullptr;
  auto factories = static_cast<CFArrayRef>(
      CFDictionaryGetValue(static_cast<CFDictionaryRef>(types), typeString.get()));
  if (factories == nullptr || CFGetTypeID(factories) != CFArrayGetTypeID() ||
      CFArrayGetCount(factories) < 1) {
    return nullptr;
  }
  auto first = static_cast<CFStringRef>(CFArrayGetValueAtIndex(factories, 0));
  if (first == nullptr || CFGetTypeID(first) != CFStringGetTypeID()) return nullptr;
  // The result is a new reference, which PDEPluginFactory either releases or stores in the
  // instance.
  return CFUUIDCreateFromString(kCFAllocatorDefault, first);
}

}  // namespace

extern "C" void* PDEPluginFactory(CFAllocatorRef /*allocator*/, CFUUIDRef typeUUID) {
  ScopedCF<CFUUIDRef> pluginType(
      CFUUIDCreateFromString(kCFAllocatorDefault, CFSTR(kVQPDEPlugInTypeString)));
  if (typeUUID == nullptr || !pluginType || !CFEqual(typeUUID, pluginType.get())) return nullptr;
  CFUUIDRef factoryID = CopyFactoryID(typeUUID);
  if (factoryID == nullptr) return nullptr;

  auto* instance = static_cast<VQPDEInstance*>(std::calloc(1, sizeof(VQPDEInstance)));
  if (instance == nullptr) {
    CFRelease(factoryID);
    return nullptr;
  }
  // The vtable pointer leads to the table inside the same block, so the instance must stay at its
  // address; a bytewise copy would still point into the old one.
  instance->vtable = &instance->table;
  instance->table = IUnknownVTbl{nullptr, QueryInterface, IUnknownAddRef, IUnknownRelease};
  instance->factoryID = factoryID;
  instance->refCount = 1;
  // Registered once per instance and matched by the removal in IUnknownRelease. The caller holds
  // the first reference, so if no others are taken, its one Release ends the instance.
  CFPlugInAddInstanceForFactory(factoryID);
  return instance;
}
