// Requesters identified by the kernel (local socket) or by their credentials (TCP).
#include "printer-app/requester.h"

#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "printer-app/admin-auth.h"

namespace vqapp {

namespace {

// The user name of uid, "#UID" when the password database has none.
std::string UserName(uid_t uid) {
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  // getpwuid_r also returns 0 when the uid has no entry, and then only found tells. The name lies
  // in buffer, so it is copied into the result before buffer is freed.
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    return found->pw_name;
  }
  return "#" + std::to_string(static_cast<long long>(uid));
}

}  // namespace

std::optional<uid_t> PeerUidOfSocket(int fd) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  // The address family is checked first because SO_PEERCRED names a peer only for a Unix socket.
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      address.ss_family != AF_UNIX) {
    return std::nullopt;
  }
  ucred credentials{};
  socklen_t size = sizeof credentials;
  // credentials starts zeroed and uid 0 is root, so a failed or short answer must end here and not
  // be read as a uid.
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
      size != sizeof credentials) {
    return std::nullopt;
  }
  return credentials.uid;
}

bool IsLocalSocket(pappl_client_t* client) {
  return httpAddrFamily(httpGetAddress(papplClientGetHTTP(client))) == AF_LOCAL;
}

std::optional<uid_t> LocalPeerUid(pappl_client_t* client) {
  if (!IsLocalSocket(client)) return std::nullopt;
  return PeerUidOfSocket(httpGetFd(papplClientGetHTTP(client)));
}

bool IsServerOwnerOrRoot(uid_t uid) {
  // For a server run by uid 1000, uids 0 and 1000 pass and 1001 does not.
  return uid == 0 || uid == getuid();
}

bool IsLocalAdministrator(pappl_client_t* client) {
  const std::optional<uid_t> peer = LocalPeerUid(client);
  // This tests whether a uid is present, not its value: root's 0 counts, and an unreadable peer is
  // no administrator.
  return peer && IsServerOwnerOrRoot(*peer);
}

http_status_t AuthorizeAdministrator(pappl_client_t* client, const char* group, gid_t groupid) {
  // A local peer is decided by uid alone and never reaches PAM, so it is refused outright and not
  // asked for a password.
  if (IsLocalSocket(client)) {
    return IsLocalAdministrator(client) ? HTTP_STATUS_CONTINUE : HTTP_STATUS_FORBIDDEN;
  }
  const char* service = papplSystemGetAuthService(papplClientGetSystem(client));
  // Without an authentication service nobody can prove to be an administrator over TCP, not
  // even from this machine: another local user connects from the same address.
  if (service == nullptr || *service == '\0') return HTTP_STATUS_FORBIDDEN;
  return AuthenticateWithPam(client, service, group, groupid);
}

http_status_t AuthorizeSystemAdministrator(pappl_client_t* client) {
  char group[256] = "";
  papplSystemGetAdminGroup(papplClientGetSystem(client), group, sizeof group);
  gid_t groupid = static_cast<gid_t>(-1);
  if (group[0] != '\0') {
    // The local array group hides the type of that name, hence "struct group".
    if (const struct group* entry = getgrnam(group)) groupid = entry->gr_gid;
  }
  return AuthorizeAdministrator(client, group, groupid);
}

http_status_t AuthorizeJobAction(pappl_client_t* client, ipp_t* request, pappl_job_t* job) {
  // The owner is checked first and so needs no administrator credentials. With a null job nobody
  // is the owner, and the administrator check decides.
  return IsJobOwner(client, request, job) ? HTTP_STATUS_CONTINUE
                                          : AuthorizeSystemAdministrator(client);
}

std::string RequesterName(pappl_client_t* client, ipp_t* request) {
  if (IsLocalSocket(client)) {
    const std::optional<uid_t> peer = LocalPeerUid(client);
    // An unreadable peer gets the empty name; the name the request itself claims is not used on
    // this socket.
    return peer ? UserName(*peer) : std::string();
  }
  const char* user = papplClientGetUsername(client);
  if (user != nullptr && *user != '\0') return user;
  ipp_attribute_t* name =
      request ? ippFindAttribute(request, "requesting-user-name", IPP_TAG_NAME) : nullptr;
  const char* text = name ? ippGetString(name, 0, nullptr) : nullptr;
  return text ? text : "";
}

bool IsJobOwner(pappl_client_t* client, ipp_t* request, pappl_job_t* job) {
  const char* owner = job ? papplJobGetUsername(job) : nullptr;
  const std::string requester = RequesterName(client, request);
  // An empty requester matches no job, even one whose owner is empty.
  return owner != nullptr && !requester.empty() && requester == owner;
}

}  // namespace vqapp
