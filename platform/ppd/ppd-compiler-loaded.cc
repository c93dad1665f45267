// CompileWithCups in the shared platform library: loads libvqplatform-cups.so from the folder
// the library itself was loaded from, once, on the first PPD that needs compiling.
#include <dlfcn.h>

#include <mutex>
#include <string>

#include "platform/ppd/ppd-compile-internal.h"

namespace vq::ppd {

namespace {

// The module's call; null when it cannot be loaded. The module stays loaded for the process's
// life. Only the platform's own folder is searched: never a path from the environment.
VQCompilePPDFileCall LoadCompiler() {
  Dl_info self{};
  if (dladdr(reinterpret_cast<void*>(&CompileWithCups), &self) == 0 || !self.dli_fname)
    return nullptr;
  const std::string library = self.dli_fname;
  const std::size_t slash = library.find_last_of('/');
  if (slash == std::string::npos) return nullptr;
  const std::string module = library.substr(0, slash + 1) + kCompilerModule;
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  return reinterpret_cast<VQCompilePPDFileCall>(dlsym(handle, "VQCompilePPDFile"));
}

}  // namespace

bool CompileWithCups(const std::string& path, std::string* bytes) {
  static std::once_flag once;
  static VQCompilePPDFileCall compile = nullptr;
  std::call_once(once, [] { compile = LoadCompiler(); });
  return compile != nullptr && RunCompiler(compile, path, bytes);
}

}  // namespace vq::ppd
