// Loading ICU's common library once, by the soname of the version this code was built against.
#include "icu/icu-library.h"

#include <dlfcn.h>

namespace vq::icu {

void* IcuLibrary() {
  static void* const library = dlopen("libicuuc.so." U_ICU_VERSION_SHORT, RTLD_NOW | RTLD_LOCAL);
  return library;
}

void* FindIcuSymbol(const char* name) {
  void* library = IcuLibrary();
  return library ? dlsym(library, name) : nullptr;
}

}  // namespace vq::icu
