// Pieces shared by the text and JSON descriptions of a window.
#include <cstdio>

#include "platform/toolkit/describe-internal.h"
#include "platform/toolkit/edit-text-internal.h"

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
  if (!control.edit) return control.title;
  if (!control.password) return VQEditTextUtf8(*control.edit);
  // A password is never shown: one "*" per character of the text (a surrogate pair is one).
  std::string masked;
  for (char16_t unit : control.edit->text) {
    if (unit < 0xDC00 || unit > 0xDFFF) masked += '*';
  }
  return masked;
}
