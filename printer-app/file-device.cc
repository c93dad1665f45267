// The checks on a file: device's folder, made on the folder itself (opened without following a
// link) so that what is checked is what PAPPL will write into.
#include "printer-app/file-device.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vqapp {

std::string FileDeviceRefusal(const std::string& device_uri) {
  if (strncasecmp(device_uri.c_str(), "file:", 5) != 0) return {};
  char scheme[32], userpass[256], host[256], resource[1024];
  int port = 0;
  if (httpSeparateURI(HTTP_URI_CODING_ALL, device_uri.c_str(), scheme, sizeof scheme, userpass,
                      sizeof userpass, host, sizeof host, &port, resource,
                      sizeof resource) < HTTP_URI_STATUS_OK) {
    return "file: device " + device_uri + ": not a valid URI";
  }
  if (char* query = std::strchr(resource, '?')) *query = '\0';
  const std::string path = resource;
  const std::string prefix = "file: device " + path + ": ";
  if (path.empty() || path[0] != '/') return prefix + "not an absolute folder";
  // O_NOFOLLOW: a link at the last step is refused rather than followed somewhere else.
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOTDIR || errno == ELOOP) {
      return prefix + "not a folder (jobs are written only into a folder, never onto a file)";
    }
    return prefix + std::strerror(errno);
  }
  struct stat info {};
  const bool stated = fstat(fd, &info) == 0;
  close(fd);
  if (!stated || !S_ISDIR(info.st_mode)) return prefix + "not a folder";
  if (info.st_uid != getuid()) {
    return prefix + "the folder belongs to another user (uid " + std::to_string(info.st_uid) +
           "), not to the server's user";
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return prefix + "other users can write into the folder";
  }
  return {};
}

}  // namespace vqapp
