// Basic credentials checked with PAM.
#include "printer-app/admin-auth.h"

#include <grp.h>
#include <pwd.h>
#include <security/pam_appl.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace vqapp {

namespace {

// Answers PAM's prompts: the user name for echoed prompts, the password for hidden ones.
int Converse(int count, const pam_message** messages, pam_response** responses, void* data) {
  // The pointer AuthenticateWithPam put into its pam_conv, handed back by PAM on each call.
  const auto* credentials = static_cast<const BasicCredentials*>(data);
  // PAM frees the array and each reply in it with free(), hence calloc and strdup rather than new.
  // The zeroed entries also leave a null reply for messages that are not prompts.
  auto* replies = static_cast<pam_response*>(
      std::calloc(static_cast<std::size_t>(count), sizeof(pam_response)));
  if (replies == nullptr) return PAM_BUF_ERR;
  for (int i = 0; i < count; ++i) {
    switch (messages[i]->msg_style) {
      case PAM_PROMPT_ECHO_ON:
        replies[i].resp = strdup(credentials->user.c_str());
        break;
      case PAM_PROMPT_ECHO_OFF:
        replies[i].resp = strdup(credentials->password.c_str());
        break;
      default:
        break;
    }
  }
  *responses = replies;
  return PAM_SUCCESS;
}

bool InGroup(const std::string& user, gid_t groupid) {
  // The primary group is compared first, from the passwd entry; the full group list is fetched
  // only when that does not match.
  const passwd* pw = getpwnam(user.c_str());
  if (pw == nullptr) return false;
  if (pw->pw_gid == groupid) return true;
  int count = 64;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  // When the array is too small, getgrouplist returns -1 and sets count to the size needed. For a
  // user in 100 groups the first call fails with count at 100, the array grows from 64 to 100, and
  // the second call fills it.
  if (getgrouplist(user.c_str(), pw->pw_gid, groups.data(), &count) < 0) {
    groups.resize(static_cast<std::size_t>(count));
    if (getgrouplist(user.c_str(), pw->pw_gid, groups.data(), &count) < 0) return false;
  }
  for (int i = 0; i < count; ++i) {
    if (groups[static_cast<std::size_t>(i)] == groupid) return true;
  }
  return false;
}

}  // namespace

// Any scheme counts here: a Bearer header gives true, while BasicCredentialsOf gives nothing for
// it.
bool HasAuthorization(pappl_client_t* client) {
  const char* field = httpGetField(papplClientGetHTTP(client), HTTP_FIELD_AUTHORIZATION);
  return field != nullptr && *field != '\0';
}

std::optional<BasicCredentials> BasicCredentialsOf(pappl_client_t* client) {
  const char* field = httpGetField(papplClientGetHTTP(client), HTTP_FIELD_AUTHORIZATION);
  if (field == nullptr || strncasecmp(field, "Basic ", 6) != 0) return std::nullopt;
  const char* encoded = field + 6;
  while (*encoded == ' ') ++encoded;
  char decoded[512];
  // One byte is kept back for the terminator, so at most 511 bytes are decoded.
  int length = sizeof decoded - 1;
  httpDecode64_2(decoded, &length, encoded);
  decoded[std::min(length, static_cast<int>(sizeof decoded) - 1)] = '\0';
  // The first colon separates the two, so a password may hold colons itself: "ann:a:b" gives user
  // "ann" and password "a:b".
  const char* colon = std::strchr(decoded, ':');
  std::optional<BasicCredentials> credentials;
  if (colon != nullptr) {
    credentials = BasicCredentials{std::string(decoded, static_cast<std::size_t>(colon - decoded)),
                                   std::string(colon + 1)};
  }
  explicit_bzero(decoded, sizeof decoded);
  return credentials;
}

// Declaring a destructor leaves the struct without an implicit move, so passing a value on copies
// it, and each copy wipes its own password.
BasicCredentials::~BasicCredentials() {
  explicit_bzero(password.data(), password.size());
}

http_status_t AuthenticateWithPam(pappl_client_t* client, const char* service, const char* group,
                                  gid_t groupid) {
  if (service == nullptr) return HTTP_STATUS_UNAUTHORIZED;
  const std::optional<BasicCredentials> credentials = BasicCredentialsOf(client);
  if (!credentials) return HTTP_STATUS_UNAUTHORIZED;

  // PAM takes a plain void pointer, hence the cast; Converse only reads through it. The
  // credentials must outlive the pam_end call.
  pam_conv conversation{Converse, const_cast<BasicCredentials*>(&*credentials)};
  pam_handle_t* pam = nullptr;
  if (pam_start(service, credentials->user.c_str(), &conversation, &pam) != PAM_SUCCESS) {
    return HTTP_STATUS_UNAUTHORIZED;
  }
  int status = pam_authenticate(pam, PAM_SILENT);
  // A correct password is not enough: the account check can still turn down an expired or barred
  // account.
  if (status == PAM_SUCCESS) status = pam_acct_mgmt(pam, PAM_SILENT);
  // The handle is released before status is tested, so success and failure both pass through here.
  pam_end(pam, status);
  if (status != PAM_SUCCESS) return HTTP_STATUS_UNAUTHORIZED;
  if (group != nullptr && *group != '\0' && !InGroup(credentials->user, groupid)) {
    return HTTP_STATUS_FORBIDDEN;
  }
  // Set only after the password, account and group have all passed, so a refused client never gets
  // the name.
  papplClientSetUsername(client, credentials->user.c_str());
  return HTTP_STATUS_CONTINUE;
}

}  // namespace vqapp
