// Wiping of buffers that held key material, in a way the compiler may not drop as a dead store.
#pragma once

#include <cstddef>

// Overwrites size bytes at data with zero bytes.
void VQSecureZero(void* data, std::size_t size);
