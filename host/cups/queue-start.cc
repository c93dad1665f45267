// Fetching a queue's PPD and the user's defaults for it with libcups: cupsGetNamedDest gives the
// queue with the options of the lpoptions files (system-wide, then the user's, for the queue and
// then the instance), cupsGetPPD3 the PPD the scheduler keeps for the queue, with the defaults
// and installed options the administrator set (lpadmin -o rewrites its Default lines).
#include "host/cups/queue-start.h"

#include <cups/cups.h>
#include <cups/ppd.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "host/core/queue-address.h"
#include "owners/cups-owners.h"

namespace vq::host {
namespace {

struct DestFree {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};

}  // namespace

bool FetchQueueStart(const std::string& server, const std::string& queue, const std::string& folder,
                     QueueStart* start, std::string* error) {
  const std::size_t slash = queue.find('/');
  const std::string name = queue.substr(0, slash);
  const std::string instance = slash == std::string::npos ? "" : queue.substr(slash + 1);
  const std::string serverText = server.empty() ? cupsServer() : server;
  ServerAddress address;
  if (!ParseServerAddress(serverText, ippPort(), &address)) {
    *error = "\"" + serverText + "\" is not a server address";
    return false;
  }
  const vq::cups::UniqueHttp http(httpConnect2(address.host.c_str(), address.port, nullptr,
                                               AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr));
  if (!http) {
    *error = "cannot connect to the CUPS server " + serverText + ": " + cupsLastErrorString();
    return false;
  }

  const std::unique_ptr<cups_dest_t, DestFree> dest(
      cupsGetNamedDest(http.get(), name.c_str(), instance.empty() ? nullptr : instance.c_str()));
  if (!dest) {
    *error = "no queue " + queue + " on the CUPS server " + serverText;
    return false;
  }

  // The client library writes the PPD into the file the buffer names.
  std::string path = folder + "/" + name + ".ppd";
  char buffer[4096];
  if (path.size() >= sizeof buffer) {
    *error = "the private folder's path is too long: " + folder;
    return false;
  }
  std::strcpy(buffer, path.c_str());
  time_t modified = 0;
  const http_status_t status =
      cupsGetPPD3(http.get(), name.c_str(), &modified, buffer, sizeof buffer);
  if (status != HTTP_STATUS_OK) {
    *error = status == HTTP_STATUS_NOT_FOUND
                 ? "the queue " + name + " on the CUPS server " + serverText + " has no PPD"
                 : "cannot fetch the PPD of the queue " + name + " from the CUPS server " +
                       serverText + ": " + cupsLastErrorString();
    return false;
  }
  start->ppd = buffer;
  start->defaults.clear();
  for (int i = 0; i < dest->num_options; ++i) {
    start->defaults.emplace_back(dest->options[i].name, dest->options[i].value);
  }
  return true;
}

}  // namespace vq::host
