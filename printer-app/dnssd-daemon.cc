// The DNS-SD daemon's client socket, connected to and closed.
#include "printer-app/dnssd-daemon.h"

#include <pappl/pappl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace vqapp {

// A daemon counts as running only if it accepts a connection on its local socket, so a socket file
// left behind with no listener yields false; nothing is sent. The listing below needs no daemon,
// since it leaves DNS-SD out of the device types.
bool DnsSdDaemonRunning() {
  // Where the DNS-SD daemon of Debian and its kin takes its clients.
  constexpr char kDaemonSocket[] = "/run/avahi-daemon/socket";
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The zeroed address and the one byte held back keep the path null-terminated.
  std::strncpy(address.sun_path, kDaemonSocket, sizeof address.sun_path - 1);
  const bool answers = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return answers;
}

int ListDevicesWithoutDnsSd(const char* base_name, bool verbose) {
  const auto print = [](const char* info, const char* uri, const char* device_id, void* data) {
    std::puts(uri);
    if (data != nullptr && info != nullptr) std::printf("    %s\n", info);
    if (data != nullptr && device_id != nullptr) std::printf("    %s\n", device_id);
    // False tells PAPPL to go on to the next device; true would end the listing.
    return false;
  };
  const auto error = [](const char* message, void* data) {
    std::printf("%s: %s\n", static_cast<const char*>(data), message);
  };
  // Only whether this pointer is null matters to the print callback, never its text.
  static char verbose_mark[] = "verbose";
  papplDeviceList(static_cast<pappl_devtype_t>(PAPPL_DEVTYPE_ALL & ~PAPPL_DEVTYPE_DNS_SD), print,
                  verbose ? verbose_mark : nullptr, error, const_cast<char*>(base_name));
  return 0;
}

}  // namespace vqapp
