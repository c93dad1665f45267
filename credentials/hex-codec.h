// Hex text codec of the Security pane: bytes to upper-case hexadecimal text and back, into
// caller-supplied buffers (the CoreFoundation-string forms live in cf-hex-codec.h).
#pragma once

#include <cstdint>

// Writes the 2 x length upper-case hex digits of bytes into text, then a zero byte; text must
// hold 2 x length + 1 characters. Returns the number of digits written. Returns 0 without
// touching text when a pointer is missing, and 0 with text made empty when length <= 0.
int32_t VQCStringEncode(const uint8_t* bytes, char* text, int32_t length);

// Decodes the first length characters of text into ceil(length / 2) bytes, then a zero byte;
// bytes must hold ceil(length / 2) + 1 bytes. Characters that are not hex digits are decoded by
// the digit formula without complaint. An odd length pairs the last digit with the character
// after it, so text must then be readable one character further (its terminator). Returns the
// number of bytes written; 0 as for VQCStringEncode.
int32_t VQCStringDecode(const char* text, uint8_t* bytes, int32_t length);
