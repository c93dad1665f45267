// The server's local socket, kept from other users. PAPPL 1.3.1 makes it srwxrwxrwx in the
// temporary folder (often /tmp) and takes every request on it as an administrator's without
// asking the app, so a socket anyone can reach hands the server to anyone. The app's server
// therefore lets PAPPL make its socket inside a folder only its user can enter and puts a link to
// it where PAPPL's sub-commands look for it; other users' connections are refused by the kernel.
// A path someone else took stops the server, and the sub-commands talk only to a socket of their
// own user's.
#pragma once

#include <sys/types.h>

#include <string>

namespace vqapp {

// The temporary folder that the server's clients see (TMPDIR when it is set and writable, else
// /tmp, as PAPPL picks it); the server itself is moved to a private one.
std::string PublicTempDir();

// Where PAPPL's sub-commands of user uid look for the server's socket.
std::string PublicSocketPath(const std::string& base_name, uid_t uid);

// For the server, before papplMainloop: refuses a socket path that another user holds, makes
// the private folder (mode 0700) and points TMPDIR at it, so that PAPPL's socket, spool and
// temporary files land there. false with the reason in error.
bool PrepareServerSocket(const std::string& base_name, std::string& error);

// For the server, once its TCP listeners run: the link at the public path to the socket PAPPL
// is about to make in the private folder (root's, in /run, is made private when it appears).
// false with the reason in error.
bool LinkServerSocket(const std::string& base_name, std::string& error);

// Root's server: PAPPL's socket in /run made reachable by root alone, when it exists.
void RestrictRootSocket(const std::string& base_name);

// Root's server, before papplMainloop: a thread that watches /run and restricts PAPPL's socket
// the moment PAPPL makes it (PAPPL makes it srwxrwxrwx after the app's callbacks ran).
void GuardRootSocket(const std::string& base_name);

// For a sub-command, before anything is sent: whether the socket path of this user is absent
// or belongs to this user (a link of theirs to a socket of theirs). false with the reason in
// error when someone else put something there.
bool CheckClientSocket(const std::string& base_name, std::string& error);

}  // namespace vqapp
