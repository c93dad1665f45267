// Who sent a request to the server, and what that lets them do: the peer of a local-socket
// connection as the kernel reports it (SO_PEERCRED), or the user a TCP request authenticated as.
// Every access decision of the app (administration, a job's owner) asks here.
#pragma once

#include <pappl/pappl.h>
#include <sys/types.h>

#include <optional>
#include <string>

namespace vqapp {

// The uid of the process at the other end of the connected local socket fd, as the kernel
// recorded it when that process connected; nothing for another kind of socket.
std::optional<uid_t> PeerUidOfSocket(int fd);

// Whether client came through the server's local (AF_LOCAL) socket.
bool IsLocalSocket(pappl_client_t* client);

// The local-socket peer's uid of client; nothing for a TCP client.
std::optional<uid_t> LocalPeerUid(pappl_client_t* client);

// Whether uid administers this server by being who it is: the server's own user or root.
bool IsServerOwnerOrRoot(uid_t uid);

// Whether client is an administrator by the road it came: a local-socket peer that is the
// server's own user or root. TCP clients prove it with credentials (AuthorizeAdministrator).
bool IsLocalAdministrator(pappl_client_t* client);

// The decision on an administrator's request: HTTP_STATUS_CONTINUE for a local administrator or
// a TCP client whose Basic credentials PAM accepts for the server's authentication service and
// who is in group (groupid); HTTP_STATUS_UNAUTHORIZED to ask for credentials; otherwise
// HTTP_STATUS_FORBIDDEN (another user on the local socket, or no authentication service).
http_status_t AuthorizeAdministrator(pappl_client_t* client, const char* group, gid_t groupid);

// AuthorizeAdministrator with the system's administrators' group (-o admin-group; none: any
// user PAM accepts).
http_status_t AuthorizeSystemAdministrator(pappl_client_t* client);

// The decision on an operation on job (cancel, hold, release, restart, ...): HTTP_STATUS_CONTINUE
// for its owner (IsJobOwner), else AuthorizeSystemAdministrator's.
http_status_t AuthorizeJobAction(pappl_client_t* client, ipp_t* request, pappl_job_t* job);

// The name a request is made under, compared with a job's owner: a local-socket peer's user
// name (from its uid; "#UID" when the uid has no name); the authenticated user of a TCP request;
// else the request's requesting-user-name ("" when it has none).
std::string RequesterName(pappl_client_t* client, ipp_t* request);

// Whether the request on client comes from job's owner (RequesterName is the job's user).
bool IsJobOwner(pappl_client_t* client, ipp_t* request, pappl_job_t* job);

}  // namespace vqapp
