// The token, Host and Origin checks of every request.
#include "host/web/request-guard.h"

#include "host/web/web-token.h"

namespace vq::host::web {

RequestGuard::RequestGuard(std::string token, int port)
    : token_(std::move(token)),
      host_("127.0.0.1:" + std::to_string(port)),
      origin_("http://" + host_) {}

bool RequestGuard::Allows(const std::string& token, const std::string& host,
                          const std::string& origin, bool hasOrigin) const {
  // The token is checked first and in full, so a wrong one takes as long as a right one.
  const bool tokenOk = !token_.empty() && TokensEqual(token_, token);
  return tokenOk && host == host_ && (!hasOrigin || origin == origin_);
}

std::string RequestGuard::Address() const {
  return origin_ + "/?token=" + token_;
}

}  // namespace vq::host::web
