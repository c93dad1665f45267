// Which requests the web dialog answers: only those carrying the server's token, addressed to
// its own loopback address (no other host name, so no DNS rebinding) and, when the browser
// names an origin, coming from the dialog's own page (no cross-site requests).
#pragma once

#include <string>

namespace vq::host::web {

class RequestGuard {
 public:
  RequestGuard(std::string token, int port);

  // True when a request with these parts may be answered. token is the request's token
  // (query parameter), host its Host header, origin its Origin header (empty when absent).
  bool Allows(const std::string& token, const std::string& host, const std::string& origin,
              bool hasOrigin) const;

  const std::string& token() const { return token_; }
  // The page's address: http://127.0.0.1:PORT/?token=TOKEN
  std::string Address() const;

 private:
  std::string token_;
  std::string host_;    // 127.0.0.1:PORT
  std::string origin_;  // http://127.0.0.1:PORT
};

}  // namespace vq::host::web
