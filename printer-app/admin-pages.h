// The app's own versions of PAPPL's administrative web pages where PAPPL 1.3.1's are unsafe or
// broken. Registered before the main loop starts, they take the place of PAPPL's (PAPPL adds its
// own pages only where no page has the path yet).
#pragma once

#include <pappl/pappl.h>

#include <string>

namespace vqapp {

// "Add Printer" (/addprinter): a name and a device URI, never a DNS-SD browse (PAPPL's page
// browses, and without a DNS-SD daemon that ends the server); a file: device only into a
// private folder of the server's user.
bool AddPrinterPage(pappl_client_t* client, void* context);

// "Security" (/security): the web password set and changed (PAPPL 1.3.1's page rejects every
// change once one is set).
bool SecurityPage(pappl_client_t* client, void* context);

// "View Logs" (/logs): the log level (never debug, where PAPPL writes every attribute of every
// request, a job's PIN among them) and the end of the log.
bool LogsPage(pappl_client_t* client, void* context);

// The path of the server's log file for LogsPage.
struct LogsPageData {
  std::string log_file;
};

// The most PAPPL may log: informational messages.
void CapLogLevel(pappl_system_t* system);

}  // namespace vqapp
