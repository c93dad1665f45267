// Whether a DNS-SD daemon answers on this machine. Browsing for DNS-SD printers without one
// ends the whole process (an assertion in the DNS-SD client library), so nothing browses then.
#pragma once

namespace vqapp {

bool DnsSdDaemonRunning();

// The devices sub-command without DNS-SD: every other kind of device, listed as PAPPL lists
// them (the URI, and with verbose its description and IEEE 1284 device ID). The exit status.
int ListDevicesWithoutDnsSd(const char* base_name, bool verbose);

}  // namespace vqapp
