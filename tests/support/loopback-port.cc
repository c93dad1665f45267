// Loopback ports of the system's choosing (a socket bound to port 0): one given up at once, one
// held without listening.
#include "tests/support/loopback-port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vq::testsupport {

namespace {

// Binds fd to a port of 127.0.0.1 the system chooses; the port, or 0.
int BindAnyLoopbackPort(int fd) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  return port;
}

}  // namespace

int FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  const int port = BindAnyLoopbackPort(fd);
  close(fd);
  return port;
}

ClosedLoopbackPort::ClosedLoopbackPort() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  if (fd_ >= 0) port_ = BindAnyLoopbackPort(fd_);
}

ClosedLoopbackPort::~ClosedLoopbackPort() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace vq::testsupport
