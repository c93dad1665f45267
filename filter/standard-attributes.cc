// Maps job-password, job-account-id and job-accounting-user-id onto the Security pane's options,
// checked against the pane's field rules.
#include "filter/standard-attributes.h"

#include <strings.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "credentials/envelope-text.h"
#include "credentials/hex-codec.h"
#include "credentials/key-material-setting.h"
#include "credentials/secure-zero.h"
#include "filter/pjl-header.h"
#include "filter/utf8-normalize.h"

namespace vqfilter {
namespace {

// The Security pane's fields whose rules the attributes meet: the job key (printable ASCII), the
// section name (letters and digits), the user name (no double quote), each within its limit.
constexpr std::size_t kMaxJobKey = vq::security::FieldMaxBytes("secureKey");
constexpr std::size_t kMaxSectionName = vq::security::FieldMaxBytes("sectionName");
constexpr std::size_t kMaxUserName = vq::security::FieldMaxBytes("userName");
static_assert(kMaxJobKey > 0 && kMaxSectionName > 0 && kMaxUserName > 0);
// The selector pair under which the Security pane makes every envelope.
constexpr std::uint32_t kKeySelector1 = 29;
constexpr std::uint32_t kKeySelector2 = 0;

bool IsEmpty(const char* text) {
  return text == nullptr || *text == '\0';
}

bool IsPrintableAscii(std::string_view text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

bool IsLettersAndDigits(std::string_view text) {
  for (const char c : text) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
      return false;
    }
  }
  return true;
}

// A user name the pane's field could hold: valid UTF-8, no double quote and no control
// character, which the header's quoting would drop and so name another user.
bool IsUserName(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '"') return false;
  }
  return VQUTF8Normalize(std::string(text).c_str()).has_value();
}

// Hex text of a name's bytes, as the pane stores names.
std::string HexText(std::string_view text) {
  std::string hex(2 * text.size() + 1, '\0');
  VQCStringEncode(reinterpret_cast<const std::uint8_t*>(text.data()), hex.data(),
                  static_cast<std::int32_t>(text.size()));
  hex.resize(2 * text.size());
  return hex;
}

// Takes a PIN as the pane's secure print would: Hold, secure print on, the key's envelope.
bool ApplyJobPassword(HeaderOptions& options, const char* pin, std::string& error) {
  const char* encryption =
      cupsGetOption(kOptJobPasswordEncryption, options.count(), options.options());
  if (encryption != nullptr && strcasecmp(encryption, "none") != 0) {
    // The value is not repeated: CUPS shows this message to every user, and the value is the
    // submitter's, of any length.
    error =
        "job-password is encrypted (job-password-encryption is not none), so the job key for "
        "the printer cannot be recovered; send it with job-password-encryption none";
    return false;
  }
  const std::size_t length = std::strlen(pin);
  if (length == 0 || length > kMaxJobKey || !IsPrintableAscii(pin)) {
    error =
        "job-password must be 1 to " + std::to_string(kMaxJobKey) + " printable ASCII characters";
    return false;
  }
  if (VQKeyMaterialInForce() == nullptr) {
    error.clear();  // the key-material setting has written its own message
    return false;
  }
  char envelope[kVQEnvelopeTextSize] = {};
  const std::int32_t made = VQMakeEnvelopeText(reinterpret_cast<const std::uint8_t*>(pin),
                                               static_cast<std::uint32_t>(length), kKeySelector1,
                                               kKeySelector2, envelope);
  if (made <= 0) {
    error = "job-password could not be encrypted for the printer";
    return false;
  }
  options.Add(kOptPrintMode, "Hold");
  options.Add(kOptSecurePrint, "True");
  options.Add(kOptSecureKey, envelope);
  VQSecureZero(envelope, sizeof envelope);
  return true;
}

bool ApplyAccountId(HeaderOptions& options, const char* account, std::string& error) {
  const std::size_t length = std::strlen(account);
  if (length == 0 || length > kMaxSectionName || !IsLettersAndDigits(account)) {
    error =
        "job-account-id must be 1 to " + std::to_string(kMaxSectionName) + " letters and digits";
    return false;
  }
  options.Add(kOptSectionManagement, "True");
  options.Add(kOptSectionName, HexText(account).c_str());
  return true;
}

bool ApplyAccountingUserId(HeaderOptions& options, const char* user, std::string& error) {
  const std::size_t length = std::strlen(user);
  if (length == 0 || length > kMaxUserName || !IsUserName(user)) {
    error = "job-accounting-user-id must be 1 to " + std::to_string(kMaxUserName) +
            " bytes of UTF-8 text without double quotes or control characters";
    return false;
  }
  options.Add(kOptAuthentication, "True");
  options.Add(kOptUserType, "private");
  options.Add(kOptUserName, HexText(user).c_str());
  return true;
}

}  // namespace

bool ApplyStandardAttributes(HeaderOptions& options, std::string& error) {
  auto option = [&](const char* name) {
    return cupsGetOption(name, options.count(), options.options());
  };
  // Each value is copied before the options change: Add may move the list.
  struct Mapping {
    const char* attribute;
    const char* pane_field;
    bool (*apply)(HeaderOptions&, const char*, std::string&);
  };
  static constexpr Mapping kMappings[] = {
      {kOptJobPassword, kOptSecureKey, ApplyJobPassword},
      {kOptJobAccountId, kOptSectionName, ApplyAccountId},
      {kOptJobAccountingUserId, kOptUserName, ApplyAccountingUserId},
  };
  for (const Mapping& mapping : kMappings) {
    const char* value = option(mapping.attribute);
    if (value == nullptr || !IsEmpty(option(mapping.pane_field))) continue;
    std::string copy(value);
    const bool applied = mapping.apply(options, copy.c_str(), error);
    VQSecureZero(copy.data(), copy.size());
    if (!applied) return false;
  }
  return true;
}

}  // namespace vqfilter
