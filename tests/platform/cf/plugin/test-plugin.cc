// A tiny plug-in built twice (Alpha and Beta): both define the same internal function name
// with a different answer, and the same factory name, so that loading both into one process
// shows that each keeps its own symbols.
#include <new>

#include "platform/cf/cf.h"
#include "tests/platform/cf/plugin/test-plugin-interface.h"

// The internal function both plug-ins define. Exported on purpose: with local scope loading
// each plug-in still binds to its own copy.
__attribute__((noinline)) int PlugInBehaviour() {
  return VQ_TEST_PLUGIN_ANSWER;
}

namespace {

using vq::ScopedCF;

struct Instance {
  const TestPlugInInterface* table;
  CFUUIDRef factory;
  ULONG count;
};

ULONG AddRef(void* self) {
  return ++static_cast<Instance*>(self)->count;
}

ULONG Release(void* self) {
  auto* instance = static_cast<Instance*>(self);
  if (--instance->count > 0) return instance->count;
  CFPlugInRemoveInstanceForFactory(instance->factory);
  CFRelease(instance->factory);
  delete instance;
  return 0;
}

HRESULT QueryInterface(void* self, REFIID iid, LPVOID* ppv) {
  ScopedCF<CFUUIDRef> requested(CFUUIDCreateFromUUIDBytes(nullptr, iid));
  ScopedCF<CFUUIDRef> ours(CFUUIDCreateFromString(nullptr, CFSTR(VQ_TEST_INTERFACE)));
  if (CFEqual(requested.get(), IUnknownUUID) || CFEqual(requested.get(), ours.get())) {
    AddRef(self);
    *ppv = self;
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

int Answer(void*) {
  return PlugInBehaviour();
}

const TestPlugInInterface kTable = {nullptr, QueryInterface, AddRef, Release, Answer};

}  // namespace

// Makes an instance of the test type; the factory ID comes from the bundle's CFPlugInTypes.
extern "C" __attribute__((visibility("default"))) void* TestPlugInFactory(CFAllocatorRef,
                                                                          CFUUIDRef type) {
  ScopedCF<CFUUIDRef> ours(CFUUIDCreateFromString(nullptr, CFSTR(VQ_TEST_PLUGIN_TYPE)));
  if (!CFEqual(type, ours.get())) return nullptr;
  CFBundleRef bundle = CFBundleGetBundleWithIdentifier(CFSTR(VQ_TEST_PLUGIN_ID));
  const auto types = static_cast<CFDictionaryRef>(
      CFBundleGetValueForInfoDictionaryKey(bundle, CFSTR("CFPlugInTypes")));
  const auto factories =
      static_cast<CFArrayRef>(CFDictionaryGetValue(types, CFSTR(VQ_TEST_PLUGIN_TYPE)));
  const auto factory_text = static_cast<CFStringRef>(CFArrayGetValueAtIndex(factories, 0));
  CFUUIDRef factory = CFUUIDCreateFromString(nullptr, factory_text);
  if (factory == nullptr) return nullptr;
  auto* instance = new (std::nothrow) Instance{&kTable, factory, 1};
  if (instance == nullptr) {
    CFRelease(factory);
    return nullptr;
  }
  CFPlugInAddInstanceForFactory(factory);
  return instance;
}
