// The requests open to every user, and the web password's check.
#include "printer-app/default-access.h"

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

#include "printer-app/admin-auth.h"

namespace vqapp {

namespace {

// The same length and bytes, compared in time that does not depend on where they differ.
bool SameText(const char* a, const char* b) {
  const std::size_t length = std::strlen(a);
  if (length != std::strlen(b)) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < length; ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace

bool IsWebPassword(const char* stored, const char* password) {
  // PAPPL 1.3.1's own check compares only the part of the hash it copied from the stored
  // text, so it would take any password: the hash is checked here in full.
  const char* tilde = std::strchr(stored, '~');
  if (tilde == nullptr || password == nullptr) return false;
  std::string salted =
      std::string(stored, static_cast<std::size_t>(tilde - stored)) + ":" + password;
  unsigned char digest[32];
  char hex[65] = "";
  const bool hashed =
      cupsHashData("sha2-256", salted.data(), salted.size(), digest, sizeof digest) == 32 &&
      cupsHashString(digest, sizeof digest, hex, sizeof hex) != nullptr;
  explicit_bzero(salted.data(), salted.size());
  return hashed && SameText(tilde + 1, hex);
}

http_status_t WebPasswordAccess(pappl_client_t* client) {
  char stored[256] = "";
  papplSystemGetPassword(papplClientGetSystem(client), stored, sizeof stored);
  if (stored[0] == '\0') return HTTP_STATUS_FORBIDDEN;
  const std::optional<BasicCredentials> credentials = BasicCredentialsOf(client);
  if (!credentials) return HTTP_STATUS_UNAUTHORIZED;
  return IsWebPassword(stored, credentials->password.c_str()) ? HTTP_STATUS_CONTINUE
                                                              : HTTP_STATUS_UNAUTHORIZED;
}

bool IsOpenToEveryone(ipp_op_t op, bool printer_addressed) {
  switch (op) {
    case IPP_OP_PRINT_JOB:
    case IPP_OP_CREATE_JOB:
    case IPP_OP_SEND_DOCUMENT:
    case IPP_OP_CLOSE_JOB:
    case IPP_OP_VALIDATE_JOB:
    case IPP_OP_GET_JOBS:
    case IPP_OP_GET_JOB_ATTRIBUTES:
    case IPP_OP_CANCEL_JOB:
    case IPP_OP_HOLD_JOB:
    case IPP_OP_RELEASE_JOB:
    case IPP_OP_RESTART_JOB:
    case IPP_OP_SET_JOB_ATTRIBUTES:
    case IPP_OP_CANCEL_CURRENT_JOB:
    case IPP_OP_IDENTIFY_PRINTER:
      return true;
    case IPP_OP_CREATE_JOB_SUBSCRIPTIONS:
    case IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS:
    case IPP_OP_GET_SUBSCRIPTION_ATTRIBUTES:
    case IPP_OP_GET_SUBSCRIPTIONS:
    case IPP_OP_RENEW_SUBSCRIPTION:
    case IPP_OP_CANCEL_SUBSCRIPTION:
    case IPP_OP_GET_NOTIFICATIONS:
      return printer_addressed;
    default:
      return false;
  }
}

}  // namespace vqapp
