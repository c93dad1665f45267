// Wiping of buffers that held key material, in a way the compiler may not drop as a dead store.
#include "credentials/secure-zero.h"

#include <cstring>

void VQSecureZero(void* data, std::size_t size) {
  if (data == nullptr || size == 0) return;
  explicit_bzero(data, size);
}
