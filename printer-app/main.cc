// orvane-t4410-app: the T4410's driver as an IPP Printer Application. Everything is PAPPL's main
// loop and its sub-commands; the app gives it the system, the driver and the print callbacks.
#include <pappl/pappl.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "printer-app/app-context.h"
#include "printer-app/app-system.h"
#include "printer-app/dnssd-daemon.h"
#include "printer-app/file-device.h"
#include "printer-app/held-jobs-command.h"
#include "printer-app/ppd-location.h"
#include "printer-app/secret-submit.h"
#include "printer-app/server-socket.h"
#include "printer-app/subcommand.h"
#include "printer-app/units-command.h"

namespace {

// The folder of each printer's installed units, beside PAPPL's state file for this user.
std::string UnitsFolder() {
  std::filesystem::path base;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
    base = config;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".config";
  } else {
    return {};
  }
  const std::filesystem::path folder = base / "orvane-t4410-app.units";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return error ? std::string() : folder.string();
}

// Whether the command line runs the server (PAPPL also makes the system for "drivers", which must
// neither listen nor rewrite the server's listener file). Options with a value are skipped.
bool RunsServer(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.size() == 2 && arg[0] == '-' && std::strchr("dhjmnotuv", arg[1]) != nullptr) {
      ++i;
    } else if (arg[0] != '-') {
      return arg == "server";
    }
  }
  return false;
}

// The --help text: PAPPL's sub-commands, the units sub-command and the server's options.
void ShowUsage(void*) {
  std::puts(
      "Usage: orvane-t4410-app SUB-COMMAND [OPTIONS] [FILE]\n"
      "       orvane-t4410-app [OPTIONS] FILE     (submit FILE)\n"
      "\n"
      "Sub-commands:\n"
      "  server     run the server\n"
      "  add        add a printer (-d NAME -m orvane-t4410 -v DEVICE-URI)\n"
      "  modify     change a printer\n"
      "  delete     delete a printer\n"
      "  default    set the default printer\n"
      "  printers   list the printers\n"
      "  drivers    list the drivers\n"
      "  devices    list the devices found\n"
      "  options    list a printer's options\n"
      "  units      show or set a printer's installed units (-d NAME [-o OptionName=Choice]...)\n"
      "  submit     print files (-d NAME [-o NAME=VALUE]...)\n"
      "  jobs       list jobs\n"
      "  cancel     cancel a job (-j ID) or all jobs (-a)\n"
      "  pause      stop printing on a printer\n"
      "  resume     go on printing on a printer\n"
      "  status     show the state of the server, a printer or a job\n"
      "  shutdown   stop the running server\n"
      "\n"
      "Options:\n"
      "  -d NAME          the printer\n"
      "  -j ID            the job (cancel)\n"
      "  -a               every job (cancel)\n"
      "  -m DRIVER        the driver (add, modify)\n"
      "  -v DEVICE-URI    the device: socket://HOST:PORT, or file:///FOLDER?ext=prn (add, modify)\n"
      "  -n COPIES        copies (submit)\n"
      "  -t TITLE         the job's name (submit)\n"
      "  -u URI           an ipp: or ipps: printer or server\n"
      "  -o NAME=VALUE    an option (add, modify, server, submit, units)\n"
      "\n"
      "Server options (-o): listen-hostname, server-port, spool-directory, log-file, log-level,\n"
      "auth-service, admin-group, max-completed-jobs (ended jobs kept per printer, default 100).");
}

}  // namespace

int main(int argc, char* argv[]) {
  // A printer that closes its connection is a failed write, not the end of the server.
  std::signal(SIGPIPE, SIG_IGN);
  // A job with a PIN, account or user goes through the server's IPP port, never the local socket.
  const char* slash = std::strrchr(argv[0], '/');
  const char* base_name = slash ? slash + 1 : argv[0];
  // The local socket: the server's kept from other users, a client's checked before it is used.
  const std::string subcommand = vqapp::SubcommandOf(argc, argv);
  std::string socket_error;
  const bool socket_ok = subcommand == "server"
                             ? vqapp::PrepareServerSocket(base_name, socket_error)
                             : vqapp::CheckClientSocket(base_name, socket_error);
  if (!socket_ok) {
    std::fprintf(stderr, "%s: %s\n", base_name, socket_error.c_str());
    return 1;
  }
  if (subcommand == "server") vqapp::GuardRootSocket(base_name);
  // A file: device only into a private folder of the server's user; the server checks it too,
  // but answers a refusal there without the reason.
  if (subcommand == "add" || subcommand == "modify") {
    const std::string refusal = vqapp::FileDeviceRefusal(vqapp::OptionOf(argc, argv, 'v'));
    if (!refusal.empty()) {
      std::fprintf(stderr, "%s: Unable to add printer: %s\n", base_name, refusal.c_str());
      return 1;
    }
  }
  // PAPPL's devices sub-command browses DNS-SD, which ends the process without a daemon.
  if (subcommand == "devices" && !vqapp::DnsSdDaemonRunning()) {
    return vqapp::ListDevicesWithoutDnsSd(base_name, vqapp::OptionOf(argc, argv, 'o') == "verbose");
  }
  if (const auto status = vqapp::SubmitJobWithSecrets(base_name, argc, argv)) {
    return *status;
  }
  // release and policy talk to the running server; papplMainloop takes one sub-command only.
  if (const auto status = vqapp::RunHeldJobCommand(base_name, argc, argv)) return *status;
  std::string error;
  std::optional<vqapp::PpdModel> model = vqapp::PpdModel::Load(vqapp::FindPpd(), error);
  if (!model) {
    std::fprintf(stderr, "orvane-t4410-app: %s\n", error.c_str());
    return 1;
  }
  vqapp::AppContext context(std::move(*model));
  context.units_dir = UnitsFolder();
  context.base_name = base_name;
  context.serving = RunsServer(argc, argv);
  return papplMainloop(argc, argv, VQ_APP_VERSION, nullptr, 0, nullptr, nullptr, nullptr,
                       vqapp::kUnitsCommand, vqapp::RunUnitsCommand, vqapp::MakeSystem, ShowUsage,
                       &context);
}
