// Fuzz target: the PJL header from a job-options text parsed as the filter parses its fifth
// argument. The input's first line is the user, the second the title, the rest the options.
#include <cups/cups.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "filter/pjl-header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::FILE* const sink = std::fopen("/dev/null", "w");
  if (sink == nullptr) std::abort();
  // Arguments are C strings: the bytes up to the first zero byte.
  std::string text(reinterpret_cast<const char*>(data), size);
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  std::string fields[2];
  size_t start = 0;
  for (std::string& field : fields) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) break;
    field = text.substr(start, end - start);
    start = end + 1;
  }
  const std::string options_text = start <= text.size() ? text.substr(start) : std::string();

  cups_option_t* options = nullptr;
  const int count = cupsParseOptions(options_text.c_str(), 0, &options);
  const vqfilter::JobIdentity job{fields[0].c_str(), fields[1].c_str()};
  vqfilter::WritePJLHeader(count, options, job, sink);
  cupsFreeOptions(count, options);
  return 0;
}
