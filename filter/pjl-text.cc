// Safe PJL string values.
#include "filter/pjl-text.h"

namespace vqfilter {

void WritePJLQuotedText(std::FILE* out, std::string_view text) {
  for (const char ch : text) {
    // Without the cast, a signed char would make UTF-8 bytes such as 0xC3 negative, hence below
    // 0x20 and dropped.
    const auto byte = static_cast<unsigned char>(ch);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) continue;
    std::fputc(byte == '"' ? '\'' : byte, out);
  }
}

// Only text is filtered; prefix goes out as given.
void WritePJLQuotedLine(std::FILE* out, const char* prefix, std::string_view text) {
  std::fputs(prefix, out);
  std::fputc('"', out);
  WritePJLQuotedText(out, text);
  std::fputs("\"\n", out);
}

}  // namespace vqfilter
