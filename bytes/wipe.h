// Wiping of temporary buffers that held converted text or decoded bytes, which may be
// passwords or key material, before their memory is given back.
#pragma once

#include <cstddef>

namespace vq::bytes {

// Overwrites size bytes at data with zero bytes; the compiler may not drop it as a dead store.
void WipeBytes(void* data, std::size_t size);

}  // namespace vq::bytes
