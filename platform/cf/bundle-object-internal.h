// The bundle record and the process-wide registry of bundles and plug-in factories.
// Internal to platform/cf.
#pragma once

#include <array>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/cf/cf-bundle.h"
#include "platform/cf/cf-object-internal.h"
#include "platform/cf/cf-plugin.h"

struct VQCFBundle final : vq::cf::Object {
  static constexpr CFTypeID kTypeID = vq::cf::kBundleTypeID;
  VQCFBundle(std::string folder, CFDictionaryRef info_dictionary);
  ~VQCFBundle() override;
  std::u16string Describe() const override;

  std::string path;                                  // the NAME.plugin folder
  CFDictionaryRef info;                              // owned
  CFStringRef identifier = nullptr;                  // borrowed from info, may be NULL
  void* handle = nullptr;                            // the loaded executable
  std::string load_error;                            // why loading failed, if it did
  std::map<std::u16string, CFDictionaryRef> tables;  // parsed .strings files, owned
};

namespace vq::cf {

using UUIDKey = std::array<UInt8, 16>;

// One factory known to the host: where its function is and what types it makes.
struct Factory {
  UUIDKey id{};
  VQCFBundle* bundle = nullptr;  // NULL for factories registered at run time
  std::string function_name;
  CFPlugInFactoryFunction function = nullptr;
  std::vector<UUIDKey> types;
  CFIndex instances = 0;
};

// The registry. All access holds mutex.
struct Registry {
  std::recursive_mutex mutex;
  std::vector<VQCFBundle*> bundles;  // each holds one reference owned by the registry
  std::vector<Factory> factories;    // in registration order
};

Registry& GetRegistry();
UUIDKey KeyOf(CFUUIDRef uuid);
// The factory with that id, or nullptr (caller holds the registry mutex).
Factory* FindFactory(Registry& registry, const UUIDKey& id);
// Adds the factories and types a bundle's Info.plist declares (caller holds the mutex).
void RegisterBundleFactories(Registry& registry, VQCFBundle* bundle);
// Loads the executable of a bundle (caller holds the mutex); true when loaded.
bool LoadExecutable(VQCFBundle* bundle);

}  // namespace vq::cf
