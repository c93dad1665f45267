// Get-Job-Attributes requests with libcups to the scheduler on 127.0.0.1 or its local socket.
#include "tests/e2e/cups/ipp-job.h"

#include <cups/cups.h>

#include <chrono>
#include <thread>

#include "owners/cups-owners.h"

namespace vq::e2e {
namespace {

// host is 127.0.0.1 or the path of the local socket (port then unused).
vq::cups::UniqueIpp JobRequest(const std::string& host, int port, int job_id,
                               const std::string& user) {
  const vq::cups::UniqueHttp http(httpConnect2(host.c_str(), port, nullptr, AF_UNSPEC,
                                               HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr));
  // Checked before the request is made, so a failed connection leaves no request to free;
  // cupsDoRequest frees the one it is given.
  if (!http) return nullptr;
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  // A leading slash marks a socket path, which has no place in the URI, so localhost stands in for
  // it: job 12 gives localhost/jobs/12 there, and a URI ending in :6310/jobs/12 on port 6310.
  const std::string uri =
      (host[0] == '/' ? "ipp://localhost" : "ipp://127.0.0.1:" + std::to_string(port)) + "/jobs/" +
      std::to_string(job_id);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               user.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
  // On the local socket the scheduler may ask for authentication: peer credentials answer it.
  vq::cups::UniqueIpp response(cupsDoRequest(http.get(), request, "/"));
  // IPP's success codes run from 0 to 2 (OK_CONFLICTING); a higher one counts as a failure, like
  // no response.
  if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING) return nullptr;
  return response;
}

}  // namespace

std::optional<std::map<std::string, std::string>> GetJobAttributes(int port, int job_id,
                                                                   const std::string& user) {
  const auto response = JobRequest("127.0.0.1", port, job_id, user);
  if (!response) return std::nullopt;
  std::map<std::string, std::string> attributes;
  for (ipp_attribute_t* attr = ippFirstAttribute(response.get()); attr != nullptr;
       attr = ippNextAttribute(response.get())) {
    // Operation attributes share this list, and separators between groups have a null name, which
    // could not become a map key.
    if (ippGetGroupTag(attr) != IPP_TAG_JOB || ippGetName(attr) == nullptr) continue;
    char value[2048];
    ippAttributeString(attr, value, sizeof value);
    attributes[ippGetName(attr)] = value;
  }
  return attributes;
}

namespace {

// Polls with a fresh connection each round. The deadline is checked after the request, so even 0
// seconds asks once, and a slow connection can overrun it. A failed request keeps the last state
// seen.
int WaitForJobEndAt(const std::string& host, int port, int job_id, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int state = 0;
  do {
    if (const auto response = JobRequest(host, port, job_id, cupsUser())) {
      state = ippGetInteger(ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM), 0);
      // Job states rise from 3 pending through 5 processing to 6 stopped and 9 completed, so 5
      // polls again while 6 or more returns.
      if (state >= IPP_JSTATE_STOPPED) return state;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  return state;
}

}  // namespace

int WaitForJobEnd(int port, int job_id, int seconds) {
  return WaitForJobEndAt("127.0.0.1", port, job_id, seconds);
}

int WaitForJobEndOnSocket(const std::string& socket_path, int job_id, int seconds) {
  return WaitForJobEndAt(socket_path, 0, job_id, seconds);
}

}  // namespace vq::e2e
