// Wiping of buffers that held key material, in a way the compiler may not drop as a dead store.
#pragma once

#include <cstddef>
#include <cstdint>

// Overwrites size bytes at data with zero bytes.
void VQSecureZero(void* data, std::size_t size);

// Overwrites count words with zeros, inline: for the few words of state that the block
// routines wipe once per block, where a call would cost more than the stores. The empty
// assembly statement claims to read the words, so the compiler must keep the stores.
inline void VQSecureZeroWords(uint32_t* words, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) words[i] = 0;
  __asm__ __volatile__("" : : "r"(words) : "memory");
}
