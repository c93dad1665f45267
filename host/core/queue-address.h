// Where submit sends a job: the CUPS server given as HOST[:PORT] and the queue's name, checked
// before anything is sent.
#pragma once

#include <string>
#include <string_view>

namespace vq::host {

// A CUPS server: a host name or address and a port, or a local socket path (port unused).
struct ServerAddress {
  std::string host;
  int port = 0;
};

// Reads HOST, HOST:PORT, [IPV6]:PORT or /LOCAL/SOCKET. A missing port is defaultPort. False
// when the host is empty or the port is not a number from 1 to 65535.
bool ParseServerAddress(std::string_view text, int defaultPort, ServerAddress* address);

// True for a name a CUPS scheduler accepts as a queue name: 1 to 127 bytes, no blanks or
// control characters, none of / \ ? ' " #. Such a name stands in a request path unchanged.
bool IsQueueName(std::string_view name);

}  // namespace vq::host
