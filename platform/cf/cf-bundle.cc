// Opening bundles, the bundle registry and Info.plist access. Bundles stay registered (and
// their executables loaded) for the life of the process: plug-in instances and their function
// tables live in that code, and nothing can tell when the last pointer into it is gone.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/cf/bundle-object-internal.h"
#include "platform/cf/cf-array.h"
#include "platform/cf/cf-data.h"
#include "platform/cf/cf-dictionary.h"
#include "platform/cf/cf-property-list.h"
#include "platform/cf/cf-string-object-internal.h"
#include "platform/cf/cf-url-object-internal.h"
#include "platform/cf/scoped-cf.h"

// Opens bundle folders, parses their Info.plist and keeps one object per path in a process-wide
// registry guarded by a recursive mutex. CFBundleCreate is the way in: it looks for the path among
// the registered bundles and otherwise reads the dictionary, builds the object, registers it and
// then its factories. The directory scan calls it for each matching name, and the lookups walk the
// same list. A bundle takes over the reference to its dictionary and releases it when destroyed;
// the identifier is borrowed from that dictionary and lives only as long.
VQCFBundle::VQCFBundle(std::string folder, CFDictionaryRef info_dictionary)
    : Object(kTypeID), path(std::move(folder)), info(info_dictionary) {
  const void* value = CFDictionaryGetValue(info, CFSTR("CFBundleIdentifier"));
  if (CFGetTypeID(value) == CFStringGetTypeID()) identifier = static_cast<CFStringRef>(value);
}

VQCFBundle::~VQCFBundle() {
  for (auto& [name, table] : tables) CFRelease(table);
  CFRelease(info);
}

std::u16string VQCFBundle::Describe() const {
  std::u16string text;
  vq::cf::FromUTF8("bundle " + path, &text);
  return text;
}

namespace vq::cf {

Registry& GetRegistry() {
  // Built on first use and never deleted, so no destructor empties the registry while the process
  // exits.
  static auto* registry = new Registry();
  return *registry;
}

}  // namespace vq::cf

namespace {

using vq::ScopedCF;

bool IsFolder(const std::string& path) {
  struct stat status;
  // stat follows symbolic links, so a link to a folder counts as a folder.
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Reads and parses path as a property list whose root is a dictionary.
CFDictionaryRef ReadInfoDictionary(const std::string& path) {
  ScopedCF<CFURLRef> url(vq::cf::CreateFileURL(path, false));
  ScopedCF<CFDataRef> data;
  if (!url || !CFURLCreateDataAndPropertiesFromResource(nullptr, url.get(), data.out(), nullptr,
                                                        nullptr, nullptr)) {
    return nullptr;
  }
  CFPropertyListRef plist =
      CFPropertyListCreateFromXMLData(nullptr, data.get(), kCFPropertyListImmutable, nullptr);
  if (plist != nullptr && CFGetTypeID(plist) != CFDictionaryGetTypeID()) {
    // A root of another kind, such as an array, is not passed on, so its reference is dropped
    // here. A dictionary's reference goes to the caller.
    CFRelease(plist);
    return nullptr;
  }
  return static_cast<CFDictionaryRef>(plist);
}

}  // namespace

CFTypeID CFBundleGetTypeID(void) {
  return VQCFBundle::kTypeID;
}

CFBundleRef CFBundleCreate(CFAllocatorRef, CFURLRef bundleURL) {
  const std::string path = vq::cf::PathOf(bundleURL);
  if (path.empty() || !IsFolder(path)) return nullptr;
  vq::cf::Registry& registry = vq::cf::GetRegistry();
  // The lock is held from the search to the insertion, so two threads opening the same folder
  // cannot both register it.
  std::lock_guard<std::recursive_mutex> lock(registry.mutex);
  for (VQCFBundle* bundle : registry.bundles) {
    if (bundle->path == path) {
      bundle->Retain();
      return bundle;
    }
  }
  CFDictionaryRef info = ReadInfoDictionary(path + "/Contents/Info.plist");
  // A folder without a usable Info.plist leaves the registry unchanged.
  if (info == nullptr) return nullptr;
  auto* bundle = new VQCFBundle(path, info);
  registry.bundles.push_back(bundle);  // the registry's reference
  vq::cf::RegisterBundleFactories(registry, bundle);
  bundle->Retain();  // the caller's reference
  return bundle;
}

CFArrayRef CFBundleCreateBundlesFromDirectory(CFAllocatorRef, CFURLRef directoryURL,
                                              CFStringRef bundleType) {
  const std::string folder = vq::cf::PathOf(directoryURL);
  CFMutableArrayRef bundles = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
  // A folder that cannot be opened gives an empty array, not null.
  if (dir == nullptr) return bundles;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
  closedir(dir);
  // readdir promises no order. Sorting makes the registration order repeatable, which matters
  // because the first bundle with an identifier is the one found by it.
  std::sort(names.begin(), names.end());
  const std::string suffix =
      bundleType == nullptr ? "" : "." + vq::cf::ToUTF8(vq::cf::TextOf(bundleType));
  for (const std::string& name : names) {
    // The name must be longer than the suffix: with ".plugin" (7 characters), "Gain.plugin" (11)
    // is compared from position 4 and matches, while a folder named just ".plugin" is skipped. A
    // null type gives an empty suffix that fits each name, and CFBundleCreate then turns away what
    // is not a bundle.
    if (name == "." || name == ".." || name.size() <= suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
      continue;
    }
    ScopedCF<CFURLRef> url(vq::cf::CreateFileURL(folder + "/" + name, true));
    ScopedCF<CFBundleRef> bundle(CFBundleCreate(nullptr, url.get()));
    // The array retains the bundle itself, so the reference from CFBundleCreate can go at the end
    // of this round.
    if (bundle) CFArrayAppendValue(bundles, bundle.get());
  }
  return bundles;
}

CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef bundleID) {
  if (bundleID == nullptr) return nullptr;
  vq::cf::Registry& registry = vq::cf::GetRegistry();
  std::lock_guard<std::recursive_mutex> lock(registry.mutex);
  // The first bundle registered under an identifier keeps it.
  for (VQCFBundle* bundle : registry.bundles) {
    // Bundles without an identifier cannot be found here. The result carries no new reference; the
    // registry's own keeps it alive.
    if (bundle->identifier != nullptr && CFEqual(bundle->identifier, bundleID)) return bundle;
  }
  return nullptr;
}

CFArrayRef CFBundleCreateAllRegisteredBundles(void) {
  vq::cf::Registry& registry = vq::cf::GetRegistry();
  std::lock_guard<std::recursive_mutex> lock(registry.mutex);
  CFMutableArrayRef bundles = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  // The array holds a reference to each bundle, and bundles registered later do not appear in it.
  for (VQCFBundle* bundle : registry.bundles) CFArrayAppendValue(bundles, bundle);
  return bundles;
}

CFStringRef CFBundleGetIdentifier(CFBundleRef bundle) {
  const VQCFBundle* b = vq::cf::As<VQCFBundle>(bundle);
  return b == nullptr ? nullptr : b->identifier;
}

CFDictionaryRef CFBundleGetInfoDictionary(CFBundleRef bundle) {
  const VQCFBundle* b = vq::cf::As<VQCFBundle>(bundle);
  return b == nullptr ? nullptr : b->info;
}

CFTypeRef CFBundleGetValueForInfoDictionaryKey(CFBundleRef bundle, CFStringRef key) {
  const VQCFBundle* b = vq::cf::As<VQCFBundle>(bundle);
  return b == nullptr || key == nullptr ? nullptr : CFDictionaryGetValue(b->info, key);
}

CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle) {
  const VQCFBundle* b = vq::cf::As<VQCFBundle>(bundle);
  return b == nullptr ? nullptr : vq::cf::CreateFileURL(b->path, true);
}

CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle) {
  const VQCFBundle* b = vq::cf::As<VQCFBundle>(bundle);
  return b == nullptr ? nullptr : vq::cf::CreateFileURL(b->path + "/Contents/Resources", true);
}
