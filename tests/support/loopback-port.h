// A free TCP port on the loopback address, for the test servers the whole-program tests start,
// and a port that is known closed, for the tests of what a client says when nothing answers.
#pragma once

namespace vq::testsupport {

// A port nothing listens on at 127.0.0.1 right now, or 0 when none could be found.
int FreeLoopbackPort();

// A port of 127.0.0.1 held by a socket bound to it that does not listen, for the object's life:
// nothing else can take it, and a connection to it is refused.
class ClosedLoopbackPort {
 public:
  ClosedLoopbackPort();
  ~ClosedLoopbackPort();
  ClosedLoopbackPort(const ClosedLoopbackPort&) = delete;
  ClosedLoopbackPort& operator=(const ClosedLoopbackPort&) = delete;

  // The port, or 0 when no socket could be bound.
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace vq::testsupport
