// The web dialog's HTTP server with bounds that a hostile local client cannot push: the size of a
// request's head, the time a request may take, the connections served at once and the size of a
// body. Each connection carries one request.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <iterator>
#include <list>
#include <mutex>

namespace vq::host::web {

struct ServerLimits {
  // The request line and all header lines together; past it the answer is 431, before anything
  // else is done with the request.
  std::size_t headBytes = 64 * 1024;
  // From the connection's acceptance to the request's last byte read; past it the connection is
  // closed (after a 408 when part of its head came).
  std::chrono::milliseconds deadline{5000};
  // Connections served at once. A connection past it makes room by closing the oldest one still
  // sending its head, so clients that never finish cannot keep the page out.
  std::size_t connections = 16;
  // The largest body taken; past it the answer is 413.
  std::size_t bodyBytes = 64 * 1024;
};

class GuardedServer : public httplib::Server {
 public:
  explicit GuardedServer(const ServerLimits& limits);

 private:
  struct Connection {
    socket_t socket;
    bool inHead = true;  // still sending its head
  };

  bool process_and_close_socket(socket_t sock) override;
  // Registers a connection, closing the oldest one in its head when the server is full.
  std::list<Connection>::iterator Admit(socket_t sock);
  void HeadDone(std::list<Connection>::iterator connection);
  void Leave(std::list<Connection>::iterator connection);

  const ServerLimits limits_;
  std::mutex mutex_;
  std::list<Connection> open_;  // oldest first
};

}  // namespace vq::host::web
