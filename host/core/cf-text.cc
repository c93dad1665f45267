// UTF-8 text to and from the platform's strings.
#include "host/core/cf-text.h"

#include "platform/cf/cf-string.h"

namespace vq::host {

// Converts both ways between platform strings and UTF-8, reporting failure as an empty string one
// way and a null owner the other.
std::string Utf8(CFStringRef text) {
  if (!text) return std::string();
  const CFIndex size =
      CFStringGetMaximumSizeForEncoding(CFStringGetLength(text), kCFStringEncodingUTF8) + 1;
  std::string buffer(static_cast<std::size_t>(size), '\0');
  if (!CFStringGetCString(text, buffer.data(), size, kCFStringEncodingUTF8)) return std::string();
  // The buffer has the worst-case size plus the terminator, so it is cut to the length that was
  // written.
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return buffer;
}

ScopedCF<CFStringRef> MakeString(const std::string& text) {
  return ScopedCF<CFStringRef>(
      CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(text.data()),
                              static_cast<CFIndex>(text.size()), kCFStringEncodingUTF8, false));
}

}  // namespace vq::host
