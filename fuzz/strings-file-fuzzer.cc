// Fuzz target: the localized-strings file parser (UTF-8 or UTF-16 text with a byte-order mark).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/cf/scoped-cf.h"
#include "platform/cf/strings-file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  vq::ScopedCF<CFDictionaryRef> table(vq::cf::ParseStringsFile(
      std::string_view(reinterpret_cast<const char*>(data), size), &error));
  // Either a table or a reason, never both nor neither.
  if (table ? !error.empty() : error.empty()) std::abort();
  return 0;
}
