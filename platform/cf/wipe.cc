// Wiping of temporary buffers, with the C library's store that survives optimisation.
#include "platform/cf/wipe.h"

#include <cstring>

namespace vq::cf {

void WipeBytes(void* data, std::size_t size) {
  if (data != nullptr && size != 0) explicit_bzero(data, size);
}

}  // namespace vq::cf
