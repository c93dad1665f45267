// Pieces shared by the text and JSON descriptions of a window.
#include <cstdio>

#include "platform/toolkit/describe-internal.h"

std::string VQSignatureText(OSType signature) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    auto byte = static_cast<unsigned char>((signature >> shift) & 0xFF);
    if (byte >= 0x20 && byte <= 0x7E && byte != '\\') {
      text += static_cast<char>(byte);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    }
  }
  return text;
}

std::string VQShownTitle(const VQControl& control) {
  if (!control.password) return control.title;
  // A password is never shown: one "*" per character (UTF-8 lead byte) of the text.
  std::string masked;
  for (unsigned char byte : control.title) {
    if ((byte & 0xC0) != 0x80) masked += '*';
  }
  return masked;
}
