// Pane plug-ins through the platform's plug-in host: factories found by plug-in type,
// instances made by them, the pane interface obtained with QueryInterface.
#include "host/dialog/pane-plugins.h"

#include "host/core/cf-text.h"
#include "platform/cf/cf.h"

namespace vq::host {
namespace {

// The instance's generic interface table, reached through its first field.
IUnknownVTbl* InterfaceOf(void* instance) {
  // The instance points at a record whose first field holds the address of the function table, so
  // two steps are needed: the cast reads the record as a pointer to that table, and the
  // dereference fetches it.
  return *static_cast<IUnknownVTbl**>(instance);
}

// The bundle's folder name without its extension.
std::string BundleName(CFBundleRef bundle) {
  const ScopedCF<CFURLRef> url(CFBundleCopyBundleURL(bundle));
  // CFURLCopyFileSystemPath is reached only with a URL; without one the path stays null.
  const ScopedCF<CFStringRef> path(url ? CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle)
                                       : nullptr);
  std::string name = Utf8(path.get());
  while (!name.empty() && name.back() == '/') name.pop_back();
  // With no slash left, find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is
  // kept. For example "/panes/Layout.plugin/" loses its last slash, becomes "Layout.plugin" here
  // and "Layout" below.
  name = name.substr(name.find_last_of('/') + 1);
  const std::size_t dot = name.rfind(".plugin");
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

bool LoadPanePlugins(const std::string& dir, std::vector<PanePlugin>* panes,
                     std::vector<std::string>* warnings, std::string* error) {
  const ScopedCF<CFURLRef> url(CFURLCreateFromFileSystemRepresentation(
      kCFAllocatorDefault, reinterpret_cast<const UInt8*>(dir.data()),
      static_cast<CFIndex>(dir.size()), true));
  // A folder that gives no URL or no bundles ends as a count of 0 below, and so as the "no pane
  // plug-in found" error.
  const ScopedCF<CFArrayRef> bundles(
      url ? CFBundleCreateBundlesFromDirectory(kCFAllocatorDefault, url.get(), CFSTR("plugin"))
          : nullptr);
  const ScopedCF<CFUUIDRef> type(
      CFUUIDCreateFromString(kCFAllocatorDefault, CFSTR(kVQPDEPlugInTypeString)));
  const ScopedCF<CFUUIDRef> paneInterface(
      CFUUIDCreateFromString(kCFAllocatorDefault, CFSTR(kVQPDEInterfaceString)));
  const CFIndex bundleCount = bundles ? CFArrayGetCount(bundles.get()) : 0;
  for (CFIndex b = 0; b < bundleCount; ++b) {
    auto* bundle =
        static_cast<CFBundleRef>(const_cast<void*>(CFArrayGetValueAtIndex(bundles.get(), b)));
    const std::string name = BundleName(bundle);
    const ScopedCF<CFArrayRef> factories(
        CFPlugInFindFactoriesForPlugInTypeInPlugIn(type.get(), bundle));
    // A bundle without a factory for the pane type has a count of 0 and is passed over without a
    // warning.
    const CFIndex factoryCount = factories ? CFArrayGetCount(factories.get()) : 0;
    for (CFIndex f = 0; f < factoryCount; ++f) {
      const auto factory = static_cast<CFUUIDRef>(CFArrayGetValueAtIndex(factories.get(), f));
      void* instance = CFPlugInInstanceCreate(kCFAllocatorDefault, factory, type.get());
      if (!instance) {
        warnings->push_back(name + ": its factory made no pane instance");
        continue;
      }
      void* pane = nullptr;
      const HRESULT status = InterfaceOf(instance)->QueryInterface(
          instance, CFUUIDGetUUIDBytes(paneInterface.get()), &pane);
      // Owned from here on: a failed query leaves only the instance to release.
      PanePlugin plugin(name, instance,
                        status == S_OK ? static_cast<PMPlugInHeaderInterface*>(pane) : nullptr);
      // Both tests are needed because a query can report success and still leave the pointer null.
      // Leaving the turn here destroys plugin, which releases the instance.
      if (status != S_OK || !pane) {
        warnings->push_back(name + ": no pane interface (status " + std::to_string(status) + ")");
        continue;
      }
      // The move empties the local plugin, so its destructor at the end of the turn releases
      // nothing.
      panes->push_back(std::move(plugin));
    }
  }
  // This looks at the caller's whole list, so panes that were already in it count too. Warnings
  // alone do not make the load fail.
  if (panes->empty()) {
    *error = "no pane plug-in found in " + dir;
    return false;
  }
  return true;
}

// The source's two pointers are set to null as they are taken, so each reference keeps one owner
// and is released once.
PanePlugin::PanePlugin(PanePlugin&& other) noexcept
    : bundleName_(std::move(other.bundleName_)),
      instance_(std::exchange(other.instance_, nullptr)),
      pane_(std::exchange(other.pane_, nullptr)) {}

PanePlugin& PanePlugin::operator=(PanePlugin&& other) noexcept {
  // Without this test a move onto itself would release both references and then take over nulls.
  if (this != &other) {
    // The references held so far are released before the new ones overwrite the pointers.
    reset();
    bundleName_ = std::move(other.bundleName_);
    instance_ = std::exchange(other.instance_, nullptr);
    pane_ = std::exchange(other.pane_, nullptr);
  }
  return *this;
}

void PanePlugin::reset() {
  // Release gets the address of pane_ as its object, so pane_ has to keep its value until the call
  // returns and is cleared after it.
  if (pane_) pane_->vtable->Release(&pane_);
  pane_ = nullptr;
  // The instance pointer is cleared before its Release is called, and a second reset finds both
  // pointers null and does nothing.
  if (void* instance = std::exchange(instance_, nullptr)) InterfaceOf(instance)->Release(instance);
}

}  // namespace vq::host
