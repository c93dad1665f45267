// Saving defaults with cupsGetDests2 and cupsSetDests2. The client library writes the lpoptions
// file of the folder named by HOME (read once per thread), lists only the destinations of the
// server it asks, and would mark the server's default destination as the user's; the lines it
// drops and the user's own default are put back, and the file's mode is set before and after.
// The system-wide file is made in a private folder by a thread of its own whose HOME names that
// folder, and then put in place whole.
#include "host/saved-defaults.h"

#include <cups/cups.h>
#include <cups/ppd.h>
#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <thread>

#include "host/job-options.h"
#include "host/lpoptions-lines.h"
#include "host/queue-address.h"
#include "owners/cups-owners.h"
#include "owners/unique-fd.h"

namespace vq::host {
namespace {

namespace fs = std::filesystem;

constexpr char kDriverPrefix[] = "orvane.printers.T4410.";
// The settings that hold password envelopes.
constexpr const char* kSecretOptions[] = {"orvane.printers.T4410.secureKey",
                                          "orvane.printers.T4410.sectionKey",
                                          "orvane.printers.T4410.userKey"};

// The option keywords of the PPD; empty when it cannot be read.
std::set<std::string> PpdKeywords(const std::string& path) {
  std::set<std::string> keywords;
  const vq::cups::UniquePpdFile ppd(ppdOpenFile(path.c_str()));
  if (!ppd) return keywords;
  for (ppd_option_t* option = ppdFirstOption(ppd.get()); option;
       option = ppdNextOption(ppd.get())) {
    keywords.insert(option->keyword);
  }
  return keywords;
}

// What a save writes and replaces.
struct DefaultsChange {
  const DefaultsTarget* target = nullptr;
  std::vector<KeywordChoice> options;
  std::set<std::string> driverNames;  // the PPD's keywords and the options written
  std::string lpoptions;              // the file the client library writes in this thread
  std::string error;
  bool saved = false;
};

bool IsDriverOption(const DefaultsChange& change, const char* name) {
  return change.driverNames.contains(name) ||
         std::strncmp(name, kDriverPrefix, sizeof kDriverPrefix - 1) == 0;
}

// The file's line for a destination, if it has one.
const LpoptionsLine* FindLine(const std::vector<LpoptionsLine>& lines, const char* name,
                              const char* instance) {
  for (const LpoptionsLine& line : lines) {
    if (strcasecmp(line.name.c_str(), name) == 0 &&
        strcasecmp(line.instance.c_str(), instance ? instance : "") == 0) {
      return &line;
    }
  }
  return nullptr;
}

std::string ServerName(const DefaultsTarget& target) {
  return target.server.empty() ? std::string(cupsServer()) : target.server;
}

// Replaces the driver's options of the target destination through the client library; runs in
// the thread whose HOME names the folder of change.lpoptions.
void ChangeDestinations(DefaultsChange& change) {
  const DefaultsTarget& target = *change.target;
  vq::cups::UniqueHttp http;
  if (!target.server.empty()) {
    ServerAddress server;
    if (!ParseServerAddress(target.server, ippPort(), &server)) {
      change.error = "\"" + target.server + "\" is not a server address";
      return;
    }
    http.reset(httpConnect2(server.host.c_str(), server.port, nullptr, AF_UNSPEC, cupsEncryption(),
                            1, 30000, nullptr));
    if (!http) {
      change.error =
          "cannot connect to the CUPS server " + target.server + ": " + cupsLastErrorString();
      return;
    }
  }
  const std::vector<LpoptionsLine> lines = ReadLpoptionsLines(change.lpoptions);
  const std::optional<LpoptionsLine> userDefault = DefaultLine(lines);

  cups_dest_t* dests = nullptr;
  int count = cupsGetDests2(http.get(), &dests);
  if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
    change.error = "cannot get the queues of the CUPS server " + ServerName(target) + ": " +
                   cupsLastErrorString();
    return;
  }
  if (cupsGetDest(target.queue.c_str(), nullptr, count, dests) == nullptr) {
    change.error = "no queue " + target.queue + " on the CUPS server " + ServerName(target);
    cupsFreeDests(count, dests);
    return;
  }
  const char* instance = target.instance.empty() ? nullptr : target.instance.c_str();
  // A new instance starts from the queue's own defaults.
  count = cupsAddDest(target.queue.c_str(), instance, count, &dests);
  cups_dest_t* dest = cupsGetDest(target.queue.c_str(), instance, count, dests);
  if (dest == nullptr) {
    change.error = "cannot add the instance " + target.queue + "/" + target.instance;
    cupsFreeDests(count, dests);
    return;
  }

  cups_option_t* options = nullptr;
  int optionCount = 0;
  for (int i = 0; i < dest->num_options; ++i) {
    if (IsDriverOption(change, dest->options[i].name)) continue;
    optionCount =
        cupsAddOption(dest->options[i].name, dest->options[i].value, optionCount, &options);
  }
  for (const KeywordChoice& option : change.options) {
    optionCount = cupsAddOption(option.first.c_str(), option.second.c_str(), optionCount, &options);
  }
  cupsFreeOptions(dest->num_options, dest->options);
  dest->num_options = optionCount;
  dest->options = options;

  // The library gives every instance the options of its queue's line too. The driver's options an
  // instance has only that way are left out again, so that it keeps taking them from the queue.
  for (int i = 0; i < count; ++i) {
    if (&dests[i] == dest || dests[i].instance == nullptr) continue;
    const LpoptionsLine* own = FindLine(lines, dests[i].name, dests[i].instance);
    cups_option_t* kept = nullptr;
    int keptCount = 0;
    for (int j = 0; j < dests[i].num_options; ++j) {
      const cups_option_t& option = dests[i].options[j];
      const bool inherited =
          IsDriverOption(change, option.name) &&
          (own == nullptr || std::find(own->optionNames.begin(), own->optionNames.end(),
                                       option.name) == own->optionNames.end());
      if (!inherited) keptCount = cupsAddOption(option.name, option.value, keptCount, &kept);
    }
    cupsFreeOptions(dests[i].num_options, dests[i].options);
    dests[i].num_options = keptCount;
    dests[i].options = kept;
  }

  // The default destination stays the one the file names (or none); lines of destinations the
  // library did not list are written back as they were.
  std::vector<LpoptionsLine> unlisted;
  for (int i = 0; i < count; ++i) {
    const char* name = dests[i].name;
    const char* destInstance = dests[i].instance ? dests[i].instance : "";
    dests[i].is_default = userDefault && strcasecmp(userDefault->name.c_str(), name) == 0 &&
                          strcasecmp(userDefault->instance.c_str(), destInstance) == 0;
  }
  for (const LpoptionsLine& line : lines) {
    if (cupsGetDest(line.name.c_str(), line.instance.empty() ? nullptr : line.instance.c_str(),
                    count, dests) == nullptr) {
      unlisted.push_back(line);
    }
  }
  const int status = cupsSetDests2(http.get(), count, dests);
  cupsFreeDests(count, dests);
  if (status != 0) {
    change.error = "cannot write " + change.lpoptions + ": " + cupsLastErrorString();
    return;
  }
  if (!AppendLpoptionsLines(change.lpoptions, unlisted)) {
    change.error = "cannot write " + change.lpoptions + ": " + std::strerror(errno);
    return;
  }
  change.saved = true;
}

// Makes path a regular file of this user with mode 0600 (created empty if missing), so that no
// password envelope is ever in a file others can read.
bool MakeOwnerOnly(const std::string& path, std::string* error) {
  const vq::UniqueFd fd(open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  struct stat status {};
  const bool ok = fd && fstat(fd.get(), &status) == 0 && S_ISREG(status.st_mode) &&
                  status.st_uid == geteuid() && fchmod(fd.get(), 0600) == 0;
  const int saved = errno;
  if (!ok) {
    *error = "cannot make " + path + " readable by its owner only" +
             (!fd ? std::string(": ") + std::strerror(saved) : std::string());
  }
  return ok;
}

// The folder the client library takes as the user's home: HOME, else the password database's.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

bool SaveUserDefaults(DefaultsChange& change, std::string* error) {
  const std::string home = HomeFolder();
  if (home.empty()) {
    *error = "no home folder for the user's defaults";
    return false;
  }
  const std::string folder = home + "/.cups";
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    *error = "cannot make " + folder + ": " + std::strerror(errno);
    return false;
  }
  change.lpoptions = folder + "/lpoptions";
  if (!MakeOwnerOnly(change.lpoptions, error)) return false;
  ChangeDestinations(change);
  // Checked again: a library that replaced the file would have made it with its own mode.
  if (!MakeOwnerOnly(change.lpoptions, error)) return false;
  if (!change.saved) *error = change.error;
  return change.saved;
}

// CUPS's configuration folder, as the client library finds it.
std::string ServerRoot() {
  if (const char* root = std::getenv("CUPS_SERVERROOT"); root != nullptr && *root != '\0') {
    return root;
  }
  return VQ_CUPS_SERVERROOT;
}

bool SaveSystemDefaults(DefaultsChange& change, std::string* error) {
  if (geteuid() != 0) {
    *error = "--system needs root: the system-wide defaults are the administrator's";
    return false;
  }
  for (const KeywordChoice& option : change.options) {
    for (const char* secret : kSecretOptions) {
      if (option.first == secret && !option.second.empty()) {
        *error =
            "the system-wide defaults are readable by every user and cannot hold a "
            "password (" +
            option.first + "); save them per user instead";
        return false;
      }
    }
  }
  char pattern[] = "/tmp/vqdialog-defaults-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    *error = std::string("cannot make a working folder: ") + std::strerror(errno);
    return false;
  }
  const fs::path work = pattern;
  const fs::path system = fs::path(ServerRoot()) / "lpoptions";
  std::error_code ec;
  fs::create_directory(work / ".cups", ec);
  change.lpoptions = (work / ".cups" / "lpoptions").string();
  if (fs::exists(system)) fs::copy_file(system, change.lpoptions, ec);

  // The client library reads HOME when a thread first uses it.
  const char* oldHome = std::getenv("HOME");
  const std::string restore = oldHome ? oldHome : "";
  setenv("HOME", work.c_str(), 1);
  try {
    std::thread(ChangeDestinations, std::ref(change)).join();
  } catch (const std::system_error& failure) {
    change.error = std::string("cannot start the save: ") + failure.what();
  }
  if (oldHome) {
    setenv("HOME", restore.c_str(), 1);
  } else {
    unsetenv("HOME");
  }

  bool ok = change.saved;
  if (!ok) *error = change.error;
  if (ok) {
    // Put in place whole, readable by everyone as the system-wide defaults must be.
    const fs::path staged = system.string() + ".vqdialog";
    fs::copy_file(change.lpoptions, staged, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::permissions(staged, fs::perms(0644), ec);
    if (!ec) fs::rename(staged, system, ec);
    if (ec) {
      fs::remove(staged, ec);
      *error = "cannot write " + system.string() + ": " + ec.message();
      ok = false;
    }
  }
  fs::remove_all(work, ec);
  return ok;
}

}  // namespace

bool SaveQueueDefaults(const DefaultsTarget& target, const std::vector<KeywordChoice>& options,
                       const std::string& ppdPath, std::string* error) {
  DefaultsChange change;
  change.target = &target;
  change.driverNames = PpdKeywords(ppdPath);
  for (const KeywordChoice& option : options) {
    // The job's name belongs to one job, not to the defaults.
    if (option.first == kJobNameOption) continue;
    change.options.push_back(option);
    change.driverNames.insert(option.first);
  }
  return target.system ? SaveSystemDefaults(change, error) : SaveUserDefaults(change, error);
}

}  // namespace vq::host
