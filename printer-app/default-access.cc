// The access PAPPL gives without an authentication service, decided in the app's callback.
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

// The web interface's password (set on its Security page) against the client's Basic
// credentials. PAPPL keeps it as "NONCE~HASH", HASH the SHA-256 of "NONCE:PASSWORD" in hex; the
// hash is checked here in full (PAPPL 1.3.1's own check of a password compares only the part it
// copied from the stored text, so it would take any password).
http_status_t WebPassword(pappl_client_t* client) {
  char stored[256] = "";
  papplSystemGetPassword(papplClientGetSystem(client), stored, sizeof stored);
  if (stored[0] == '\0') return HTTP_STATUS_CONTINUE;  // as PAPPL: open until one is set
  const std::optional<BasicCredentials> credentials = BasicCredentialsOf(client);
  const char* tilde = std::strchr(stored, '~');
  if (!credentials || tilde == nullptr) return HTTP_STATUS_UNAUTHORIZED;
  std::string salted =
      std::string(stored, static_cast<std::size_t>(tilde - stored)) + ":" + credentials->password;
  unsigned char digest[32];
  char hex[65] = "";
  const bool hashed =
      cupsHashData("sha2-256", salted.data(), salted.size(), digest, sizeof digest) == 32 &&
      cupsHashString(digest, sizeof digest, hex, sizeof hex) != nullptr;
  explicit_bzero(salted.data(), salted.size());
  const bool same = hashed && SameText(tilde + 1, hex);
  return same ? HTTP_STATUS_CONTINUE : HTTP_STATUS_UNAUTHORIZED;
}

}  // namespace

bool IsOpenToOtherMachines(ipp_op_t op, bool printer_addressed) {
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
    case IPP_OP_CANCEL_CURRENT_JOB:
    case IPP_OP_DISABLE_PRINTER:
    case IPP_OP_ENABLE_PRINTER:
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
      // Everything else that asks for authorization is an administrator's (printers made,
      // deleted, paused or changed, the system's settings, all jobs canceled).
      return false;
  }
}

http_status_t AccessWithoutService(pappl_client_t* client, ipp_t* request, ipp_op_t op) {
  if (request == nullptr) return WebPassword(client);
  if (IsOpenToOtherMachines(op, papplClientGetPrinter(client) != nullptr)) {
    return HTTP_STATUS_CONTINUE;
  }
  return httpAddrLocalhost(httpGetAddress(papplClientGetHTTP(client))) ? HTTP_STATUS_CONTINUE
                                                                       : HTTP_STATUS_FORBIDDEN;
}

}  // namespace vqapp
