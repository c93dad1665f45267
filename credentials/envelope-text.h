// Envelope texts: a password's UTF-8 bytes made into the hex text of its encryption, and read
// back, with the fixed buffers that the string wrappers use.
#pragma once

#include <cstdint>

#include "credentials/key-material.h"

// Longest password, in UTF-8 bytes, that gets an envelope: 127 bytes encrypt to 128 and give
// 256 characters, the most the envelope text buffer holds. Longer passwords are refused.
inline constexpr uint32_t kVQEnvelopeMaxPassword = 127;
// Size of a buffer that holds any envelope text with its terminator.
inline constexpr uint32_t kVQEnvelopeTextSize = 257;
// Longest envelope text that is read, in characters (the 256-byte conversion buffer).
inline constexpr uint32_t kVQEnvelopeMaxText = 255;
// Size of a buffer that holds any password read back, with its terminator.
inline constexpr uint32_t kVQEnvelopePasswordSize = 256;

// Makes the envelope of password (length bytes) under the selector pair into text (output,
// kVQEnvelopeTextSize characters). Returns the number of characters, or -1 when the password is
// longer than kVQEnvelopeMaxPassword or no key material is in force (text is then empty).
int32_t VQMakeEnvelopeText(const uint8_t* password, uint32_t length, uint32_t first,
                           uint32_t second, char* text);

// Reads the envelope text (length characters, followed by a zero byte) under the selector pair
// into password (output, kVQEnvelopePasswordSize bytes, zero-terminated), up to the first "+".
// Returns the password's length, or -1 (password empty) when the text is longer than
// kVQEnvelopeMaxText, its decryption claims more fill than it has, or no key material is in force.
int32_t VQReadEnvelopeText(const char* text, uint32_t length, uint32_t first, uint32_t second,
                           uint8_t* password);

// The same two operations with the given key material instead of the one in force.
int32_t VQMakeEnvelopeText(const VQKeyMaterial& material, const uint8_t* password, uint32_t length,
                           uint32_t first, uint32_t second, char* text);
int32_t VQReadEnvelopeText(const VQKeyMaterial& material, const char* text, uint32_t length,
                           uint32_t first, uint32_t second, uint8_t* password);
