// Whether a held job with secure print on has a job key the header can carry.
#include "filter/secure-key-check.h"

#include <strings.h>

#include <cstring>

#include "filter/pjl-header.h"

namespace vqfilter {
namespace {

// Lower-case digits fail. Empty text passes, so SecureKeyProblem tests the length first.
bool IsUpperHex(const char* text) {
  for (const char* c = text; *c != '\0'; ++c) {
    if (!((*c >= '0' && *c <= '9') || (*c >= 'A' && *c <= 'F'))) return false;
  }
  return true;
}

}  // namespace

std::string SecureKeyProblem(int num_options, cups_option_t* options) {
  const char* mode = cupsGetOption(kOptPrintMode, num_options, options);
  const char* secure = cupsGetOption(kOptSecurePrint, num_options, options);
  // Case is ignored, so the "True" that ApplyJobPassword adds counts as on. An absent option or
  // another print mode means there is no key to check.
  if (mode == nullptr || strcasecmp(mode, "Hold") != 0 || secure == nullptr ||
      strcasecmp(secure, "true") != 0) {
    return {};
  }
  const char* key = cupsGetOption(kOptSecureKey, num_options, options);
  const std::string named =
      std::string("secure print is on but the job key (") + kOptSecureKey + ")";
  const std::string stop = "; the job is not printed, so that nobody can release it at the printer";
  if (key == nullptr) return named + " is missing" + stop;
  const std::size_t digits = std::strlen(key);
  if (digits == 0) return named + " is empty" + stop;
  // Two digits make one byte, so "ABC" fails by its odd length and "0a" by its case, both with the
  // same message.
  if (digits % 2 != 0 || !IsUpperHex(key)) return named + " is not hex text" + stop;
  // With the limit at 128 bytes, 256 digits pass and 258, which make 129 bytes, do not.
  if (digits / 2 > kMaxKeyBytes) {
    return named + " is longer than " + std::to_string(kMaxKeyBytes) + " bytes" + stop;
  }
  return {};
}

}  // namespace vqfilter
