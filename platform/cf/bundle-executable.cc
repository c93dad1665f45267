// A bundle's executable Contents/Linux/NAME.so, loaded with dlopen in local scope so that
// two plug-ins defining the same symbol names each keep their own.
#include <dlfcn.h>

#include "platform/cf/bundle-object-internal.h"
#include "platform/cf/cf-dictionary.h"
#include "platform/cf/cf-string-object-internal.h"
#include "platform/cf/cf-url-object-internal.h"

namespace {

// The executable's name: Info.plist's CFBundleExecutable, else the folder's name without
// its extension. A name holding a slash is refused, so that Info.plist cannot point the
// loader outside the bundle.
std::string ExecutableName(const VQCFBundle* bundle) {
  const void* value = CFDictionaryGetValue(bundle->info, CFSTR("CFBundleExecutable"));
  std::string name;
  // An entry of any type other than string counts as absent, and the folder's name is used
  // instead.
  if (CFGetTypeID(value) == CFStringGetTypeID()) {
    name = vq::cf::ToUTF8(vq::cf::TextOf(static_cast<CFStringRef>(value)));
  } else {
    const size_t slash = bundle->path.rfind('/');
    name = bundle->path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // For a path ending in /Foo.plugin the name becomes Foo. A dot in first place is kept, so a
    // folder called .plugin does not shrink to an empty name.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
  }
  // Names from both sources pass through this check. The empty string signals refusal, and
  // ExecutablePath hands it on to its callers.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
    return std::string();
  }
  return name;
}

std::string ExecutablePath(const VQCFBundle* bundle) {
  const std::string name = ExecutableName(bundle);
  return name.empty() ? std::string() : bundle->path + "/Contents/Linux/" + name + ".so";
}

}  // namespace

namespace vq::cf {

bool LoadExecutable(VQCFBundle* bundle) {
  // A non-null handle is the mark of a loaded bundle, so repeated calls succeed without another
  // dlopen.
  if (bundle->handle != nullptr) return true;
  const std::string path = ExecutablePath(bundle);
  if (path.empty()) {
    bundle->load_error = "the bundle names no usable executable";
    return false;
  }
  // RTLD_NOW resolves undefined functions here, so a missing one fails the load with a message
  // instead of stopping the program at its first call.
  bundle->handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (bundle->handle == nullptr) {
    // dlerror clears its message when read, so it is called once and the text is copied into
    // load_error.
    const char* reason = dlerror();
    bundle->load_error = reason != nullptr ? reason : "dlopen failed";
    return false;
  }
  // A failed load leaves handle null and is tried again on the next call; this drops the message
  // of such an earlier attempt.
  bundle->load_error.clear();
  return true;
}

}  // namespace vq::cf

// Only builds the URL: the file is neither loaded nor checked for existence.
CFURLRef CFBundleCopyExecutableURL(CFBundleRef bundle) {
  const VQCFBundle* b = vq::cf::As<VQCFBundle>(bundle);
  if (b == nullptr) return nullptr;
  const std::string path = ExecutablePath(b);
  return path.empty() ? nullptr : vq::cf::CreateFileURL(path, false);
}

Boolean CFBundleLoadExecutable(CFBundleRef bundle) {
  VQCFBundle* b = vq::cf::AsMutable<VQCFBundle>(bundle);
  if (b == nullptr) return false;
  // LoadExecutable needs the registry mutex held. Because it is recursive, initialisers that run
  // inside dlopen on this thread can call back into these functions without deadlock.
  std::lock_guard<std::recursive_mutex> lock(vq::cf::GetRegistry().mutex);
  return vq::cf::LoadExecutable(b);
}

Boolean CFBundleIsExecutableLoaded(CFBundleRef bundle) {
  const VQCFBundle* b = vq::cf::As<VQCFBundle>(bundle);
  if (b == nullptr) return false;
  std::lock_guard<std::recursive_mutex> lock(vq::cf::GetRegistry().mutex);
  return b->handle != nullptr;
}

void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef functionName) {
  VQCFBundle* b = vq::cf::AsMutable<VQCFBundle>(bundle);
  if (b == nullptr || functionName == nullptr) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(vq::cf::GetRegistry().mutex);
  if (!vq::cf::LoadExecutable(b)) return nullptr;
  // Null can also mean that the library loaded but lacks the symbol; load_error stays empty in
  // that case.
  return dlsym(b->handle, vq::cf::ToUTF8(vq::cf::TextOf(functionName)).c_str());
}

CFStringRef VQBundleCopyLoadError(CFBundleRef bundle) {
  const VQCFBundle* b = vq::cf::As<VQCFBundle>(bundle);
  if (b == nullptr) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(vq::cf::GetRegistry().mutex);
  // Empty when no load was tried or the last one succeeded. Otherwise the caller gets a new string
  // to release.
  if (b->load_error.empty()) return nullptr;
  return CFStringCreateWithCString(nullptr, b->load_error.c_str(), kCFStringEncodingUTF8);
}
