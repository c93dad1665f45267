// Parsing of the CUPS server address and the queue-name check of the submit command.
#include "host/core/queue-address.h"

namespace vq::host {
namespace {

// The port number of text: digits only, from 1 to 65535; 0 when it is not one.
int PortNumber(std::string_view text) {
  if (text.empty() || text.size() > 5) return 0;
  int port = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    port = port * 10 + (c - '0');
  }
  return port <= 65535 ? port : 0;
}

}  // namespace

bool ParseServerAddress(std::string_view text, int defaultPort, ServerAddress* address) {
  if (!text.empty() && text.front() == '/') {  // a local socket, as the client library takes it
    *address = {std::string(text), defaultPort};
    return true;
  }
  std::string_view host = text;
  std::string_view port;
  if (!text.empty() && text.front() == '[') {  // [IPV6] or [IPV6]:PORT
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return false;
    host = text.substr(1, close - 1);
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return false;
      port = rest.substr(1);
      if (port.empty()) return false;
    }
  } else if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    if (text.find(':') != colon) return false;  // a bare IPv6 address needs brackets
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (port.empty()) return false;
  }
  if (host.empty()) return false;
  for (const char c : host) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '/' || c == '@') return false;
  }
  const int number = port.empty() ? defaultPort : PortNumber(port);
  if (number <= 0) return false;
  *address = {std::string(host), number};
  return true;
}

bool IsQueueName(std::string_view name) {
  if (name.empty() || name.size() > 127) return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return false;
    if (c == '/' || c == '\\' || c == '?' || c == '\'' || c == '"' || c == '#') return false;
  }
  return true;
}

}  // namespace vq::host
