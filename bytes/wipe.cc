// Wiping of temporary buffers, with the C library's store that survives optimisation.
#include "bytes/wipe.h"

#include <cstring>

namespace vq::bytes {

void WipeBytes(void* data, std::size_t size) {
  if (data != nullptr && size != 0) explicit_bzero(data, size);
}

}  // namespace vq::bytes
