// Authenticating a client's Basic credentials with PAM, as PAPPL does for administrators when no
// authentication callback is set: the app's callback must keep doing it.
#pragma once

#include <pappl/pappl.h>

#include <optional>
#include <string>

namespace vqapp {

// A user name and password from a Basic Authorization header; the password is wiped when the
// value goes.
struct BasicCredentials {
  std::string user;
  std::string password;
  ~BasicCredentials();
};

// The client's Basic credentials; nothing without a Basic Authorization holding a ":".
std::optional<BasicCredentials> BasicCredentialsOf(pappl_client_t* client);

// HTTP_STATUS_CONTINUE when the client's Authorization names a user that PAM accepts for service
// and who is in group groupid (any user when group is empty or null); the user becomes the
// client's user. HTTP_STATUS_UNAUTHORIZED without valid credentials, HTTP_STATUS_FORBIDDEN for a
// user outside the group.
http_status_t AuthenticateWithPam(pappl_client_t* client, const char* service, const char* group,
                                  gid_t groupid);

// Whether the request carries credentials at all.
bool HasAuthorization(pappl_client_t* client);

}  // namespace vqapp
