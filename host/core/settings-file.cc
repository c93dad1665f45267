// Reading saved print settings through the platform's file URLs, and writing them as an
// owner-only file replaced whole, since they may hold password envelopes.
#include "host/core/settings-file.h"

#include <vector>

#include "files/private-file.h"
#include "platform/cf/cf.h"

namespace vq::host {
namespace {

// Loading turns the path into a URL, the URL into bytes and the bytes into a property list, then
// copies its string pairs into the caller's dictionary. Saving turns the dictionary into XML bytes
// and hands them to WritePrivateFile. Copying starts only after the checks have passed, so a
// failed load leaves ppdDict as it was.
ScopedCF<CFURLRef> FileURL(const std::string& path) {
  return ScopedCF<CFURLRef>(CFURLCreateFromFileSystemRepresentation(
      kCFAllocatorDefault, reinterpret_cast<const UInt8*>(path.data()),
      static_cast<CFIndex>(path.size()), false));
}

}  // namespace

bool LoadSettings(const std::string& path, CFMutableDictionaryRef ppdDict, std::string* error) {
  const ScopedCF<CFURLRef> url = FileURL(path);
  ScopedCF<CFDataRef> data;
  SInt32 code = 0;
  if (!url || !CFURLCreateDataAndPropertiesFromResource(kCFAllocatorDefault, url.get(), data.out(),
                                                        nullptr, nullptr, &code)) {
    *error = "cannot read settings file " + path;
    return false;
  }
  const ScopedCF<CFPropertyListRef> list(CFPropertyListCreateFromXMLData(
      kCFAllocatorDefault, data.get(), kCFPropertyListImmutable, nullptr));
  // The null test must come first, because CFGetTypeID needs a real object. A file whose root is
  // an array parses well but stops here.
  if (!list || CFGetTypeID(list.get()) != CFDictionaryGetTypeID()) {
    *error = "settings file " + path + " does not hold a property-list dictionary";
    return false;
  }
  const auto dict = static_cast<CFDictionaryRef>(list.get());
  const CFIndex count = CFDictionaryGetCount(dict);
  std::vector<const void*> keys(static_cast<std::size_t>(count));
  std::vector<const void*> values(static_cast<std::size_t>(count));
  // Both arrays are filled in the same order, so one index gives a matching pair. The pointers are
  // borrowed from list, which stays alive through the loop.
  CFDictionaryGetKeysAndValues(dict, keys.data(), values.data());
  for (CFIndex i = 0; i < count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (CFGetTypeID(keys[k]) != CFStringGetTypeID() ||
        CFGetTypeID(values[k]) != CFStringGetTypeID()) {
      continue;
    }
    // Keys of ppdDict that the file does not name keep their values.
    CFDictionarySetValue(ppdDict, keys[k], values[k]);
  }
  return true;
}

bool SaveSettings(const std::string& path, CFDictionaryRef ppdDict, std::string* error) {
  const ScopedCF<CFDataRef> data(CFPropertyListCreateXMLData(kCFAllocatorDefault, ppdDict));
  if (!data) {
    *error = "cannot write settings file " + path + ": the settings cannot be written as XML";
    return false;
  }
  const std::string bytes(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())),
                          static_cast<std::size_t>(CFDataGetLength(data.get())));
  std::string reason;
  if (!vq::files::WritePrivateFile(path, bytes, &reason)) {
    *error = "settings file: " + reason;
    return false;
  }
  return true;
}

}  // namespace vq::host
