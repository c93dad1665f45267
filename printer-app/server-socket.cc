// The server's socket in a private folder, a link to it where the sub-commands look, and the
// checks that nobody else's file stands at that path.
#include "printer-app/server-socket.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace vqapp {

namespace {

std::string UidText(uid_t uid) {
  return std::to_string(static_cast<long long>(uid));
}

// The private folder of user uid's server, beside its public socket path.
std::string PrivateDir(const std::string& base_name, uid_t uid) {
  return PublicTempDir() + "/" + base_name + UidText(uid) + ".private";
}

std::string PrivateSocketPath(const std::string& base_name, uid_t uid) {
  return PrivateDir(base_name, uid) + "/" + base_name + UidText(uid) + ".sock";
}

std::string TakenBy(const std::string& path, uid_t owner) {
  return path + " belongs to another user (uid " + UidText(owner) +
         "): remove it, or set TMPDIR to a folder of your own";
}

}  // namespace

std::string PublicTempDir() {
  // Taken once, before the server moves TMPDIR to its private folder.
  static const std::string folder = [] {
    const char* tmpdir = std::getenv("TMPDIR");
    return tmpdir != nullptr && access(tmpdir, W_OK) == 0 ? std::string(tmpdir)
                                                          : std::string("/tmp");
  }();
  return folder;
}

std::string PublicSocketPath(const std::string& base_name, uid_t uid) {
  if (uid == 0) return "/run/" + base_name + ".sock";
  return PublicTempDir() + "/" + base_name + UidText(uid) + ".sock";
}

bool PrepareServerSocket(const std::string& base_name, std::string& error) {
  const uid_t uid = getuid();
  const std::string path = PublicSocketPath(base_name, uid);
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0 && info.st_uid != uid) {
    error = TakenBy(path, info.st_uid);
    return false;
  }
  if (uid == 0) return true;  // /run: nobody else can put anything there
  const std::string folder = PrivateDir(base_name, uid);
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "unable to make " + folder + ": " + std::strerror(errno);
    return false;
  }
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != uid) {
    error = info.st_uid != uid ? TakenBy(folder, info.st_uid) : folder + " is not a folder";
    return false;
  }
  if ((info.st_mode & 07777) != 0700 && chmod(folder.c_str(), 0700) != 0) {
    error = "unable to make " + folder + " private: " + std::strerror(errno);
    return false;
  }
  setenv("TMPDIR", folder.c_str(), 1);
  return true;
}

bool LinkServerSocket(const std::string& base_name, std::string& error) {
  const uid_t uid = getuid();
  if (uid == 0) return true;
  const std::string path = PublicSocketPath(base_name, uid);
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0) {
    if (info.st_uid != uid) {
      error = TakenBy(path, info.st_uid);
      return false;
    }
    unlink(path.c_str());  // this user's earlier socket or link
  }
  if (symlink(PrivateSocketPath(base_name, uid).c_str(), path.c_str()) != 0) {
    // Someone else made the path in the meantime.
    error = "unable to link " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void RestrictRootSocket(const std::string& base_name) {
  if (getuid() != 0) return;
  const std::string path = PublicSocketPath(base_name, 0);
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == 0 &&
      (info.st_mode & 077) != 0) {
    chmod(path.c_str(), 0600);
  }
}

void GuardRootSocket(const std::string& base_name) {
  if (getuid() != 0) return;
  const int watch = inotify_init1(IN_CLOEXEC);
  if (watch < 0) return;  // the main loop's timer still restricts it within a second
  if (inotify_add_watch(watch, "/run", IN_CREATE | IN_ATTRIB | IN_MOVED_TO) < 0) {
    close(watch);
    return;
  }
  // Runs for the server's life: PAPPL sets the socket's mode again after making it, and a
  // second server on the same path makes it anew.
  std::thread([watch, base_name] {
    const std::string name = base_name + ".sock";
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t length = read(watch, buffer, sizeof buffer);
      if (length <= 0 && errno != EINTR) break;
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && name == event->name) RestrictRootSocket(base_name);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    close(watch);
  }).detach();
}

bool CheckClientSocket(const std::string& base_name, std::string& error) {
  const uid_t uid = getuid();
  const std::string path = PublicSocketPath(base_name, uid);
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return true;  // no server yet: PAPPL starts one
  if (info.st_uid != uid) {
    error = TakenBy(path, info.st_uid) + "; nothing was sent";
    return false;
  }
  // A link of this user's: what it leads to must be this user's too (a dangling one is an old
  // server's, replaced by the next).
  if (S_ISLNK(info.st_mode) && stat(path.c_str(), &info) == 0 && info.st_uid != uid) {
    error = TakenBy(path, info.st_uid) + "; nothing was sent";
    return false;
  }
  return true;
}

}  // namespace vqapp
