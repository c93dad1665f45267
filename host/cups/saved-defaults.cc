// Saving defaults with cupsGetDests2 and cupsSetDests2. The client library writes the lpoptions
// file of the folder named by HOME (read once per thread), lists only the destinations of the
// server it asks, and would mark the server's default destination as the user's; the lines it
// drops and the user's own default are put back. It writes with a mode of its own, so the file
// (the user's or the system-wide one) is changed as a copy in a private folder, by a thread of its
// own whose HOME names that folder, and then put in place whole with its final mode; saves to the
// same folder take turns.
#include "host/cups/saved-defaults.h"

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
#include <iterator>
#include <map>
#include <set>
#include <system_error>
#include <thread>

#include "host/core/job-options.h"
#include "host/core/lpoptions-file.h"
#include "host/core/queue-address.h"
#include "host/cups/lpoptions-lines.h"
#include "owners/cups-owners.h"
#include "owners/unique-fd.h"
#include "security-pane/security-fields.h"

namespace vq::host {
namespace {

namespace fs = std::filesystem;

constexpr char kDriverPrefix[] = "orvane.printers.T4410.";
// The PPD options of the Security pane, saved together with its own settings so that the saved
// defaults never hold half of them.
constexpr const char* kSecurityKeywords[] = {"PrintModeT4410", "HoldLocT4410", "VQSecurePrintT4410",
                                             "VQAuthenticationT4410", "VQSectionManagementT4410"};

// The option keywords of the PPD with their default choices; empty when it cannot be read.
std::map<std::string, std::string> PpdDefaults(const std::string& path) {
  std::map<std::string, std::string> defaults;
  const vq::cups::UniquePpdFile ppd(ppdOpenFile(path.c_str()));
  if (!ppd) return defaults;
  for (ppd_option_t* option = ppdFirstOption(ppd.get()); option;
       option = ppdNextOption(ppd.get())) {
    defaults[option->keyword] = option->defchoice;
  }
  return defaults;
}

// The queue's PPD as the server keeps it (with its administrator's defaults), fetched; empty when
// it cannot be.
std::map<std::string, std::string> QueueDefaults(http_t* http, const std::string& queue) {
  char path[1024] = "";
  time_t modified = 0;
  if (cupsGetPPD3(http ? http : CUPS_HTTP_DEFAULT, queue.c_str(), &modified, path, sizeof path) !=
      HTTP_STATUS_OK) {
    return {};
  }
  std::map<std::string, std::string> defaults = PpdDefaults(path);
  unlink(path);
  return defaults;
}

bool IsSecuritySetting(const std::string& name) {
  return strncasecmp(name.c_str(), kDriverPrefix, sizeof kDriverPrefix - 1) == 0;
}

// What a save writes and replaces.
struct DefaultsChange {
  const DefaultsTarget* target = nullptr;
  std::vector<KeywordChoice> options;
  std::map<std::string, std::string> ppdDefaults;  // the dialog's PPD: keywords and defaults
  std::set<std::string> decided;                   // the keywords whose value the dialog decides
  std::string lpoptions;  // the file the client library writes in this thread
  std::string error;
  std::vector<std::string> written;  // what the save wrote, for the confirmation
  bool saved = false;
};

// An option of the destination that this save replaces: the Security pane's settings (in any
// letter case) and the PPD options whose value the dialog decides.
bool IsReplaced(const DefaultsChange& change, const char* name) {
  return IsSecuritySetting(name) || change.decided.contains(name);
}

// An option that the library gives an instance from its queue's line: the driver's.
bool IsDriverOption(const DefaultsChange& change, const char* name) {
  return IsSecuritySetting(name) || change.ppdDefaults.contains(name);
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

  // An option at the queue's default is left out, so that it follows the queue when its
  // administrator changes the default later. The dialog's PPD stands in for a queue whose PPD
  // cannot be fetched.
  std::map<std::string, std::string> queueDefaults = QueueDefaults(http.get(), target.queue);
  if (queueDefaults.empty()) queueDefaults = change.ppdDefaults;
  cups_option_t* options = nullptr;
  int optionCount = 0;
  for (int i = 0; i < dest->num_options; ++i) {
    if (IsReplaced(change, dest->options[i].name)) continue;
    optionCount =
        cupsAddOption(dest->options[i].name, dest->options[i].value, optionCount, &options);
  }
  for (const KeywordChoice& option : change.options) {
    const auto queueDefault = queueDefaults.find(option.first);
    const bool isPpdOption = change.ppdDefaults.contains(option.first);
    if (isPpdOption && !change.decided.contains(option.first)) continue;  // kept as it was
    if (isPpdOption && queueDefault != queueDefaults.end() &&
        queueDefault->second == option.second) {
      continue;
    }
    optionCount = cupsAddOption(option.first.c_str(), option.second.c_str(), optionCount, &options);
    // Names only for the Security pane's settings: they hold names and password envelopes.
    change.written.push_back(IsSecuritySetting(option.first) ? option.first
                                                             : option.first + "=" + option.second);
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

// The folder the client library takes as the user's home: HOME, else the password database's.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// Changes the lpoptions file target (in folder) through a private copy: under the folder's lock,
// the file (and the client configuration clientConf, when given) is copied into a private working
// folder, changed there by a thread whose HOME names that folder, and put in place whole with
// mode. shown is the folder's name in messages and the confirmation (folder may be the path of a
// descriptor of it).
bool SaveThroughCopy(DefaultsChange& change, const std::string& folder, const std::string& shown,
                     mode_t mode, const std::string& clientConf, std::string* error) {
  const std::string target = folder + "/lpoptions";
  FolderLock lock;
  if (!lock.Lock(folder, error)) return false;
  char pattern[] = "/tmp/vqdialog-defaults-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    *error = std::string("cannot make a working folder: ") + std::strerror(errno);
    return false;
  }
  const fs::path work = pattern;
  std::error_code ec;
  fs::create_directory(work / ".cups", ec);
  change.lpoptions = (work / ".cups" / "lpoptions").string();
  bool ok = CopyExistingFile(target, change.lpoptions, geteuid(), error);
  // The user's choice of server goes along; one that cannot be read is left out.
  std::string ignored;
  if (ok && !clientConf.empty()) {
    CopyExistingFile(clientConf, (work / ".cups" / "client.conf").string(), geteuid(), &ignored);
  }
  if (ok) {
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
    ok = change.saved;
    if (!ok) *error = change.error;
  }
  if (ok) ok = InstallFile(change.lpoptions, target, mode, error);
  fs::remove_all(work, ec);
  if (ok) change.lpoptions = shown + "/lpoptions";
  // A message names the folder as the user knows it.
  for (std::size_t at = error->find(folder); at != std::string::npos && folder != shown;
       at = error->find(folder, at + shown.size())) {
    error->replace(at, folder.size(), shown);
  }
  return ok;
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
  // The folder is opened without following a link, and used only when it is a folder of the
  // saving user's own: a link in its place (or a folder of another user's, who could swap one in
  // meanwhile) would have the save, run by root say, replace a file elsewhere. Everything after
  // goes through the opened folder, whatever is put at its name meanwhile.
  const vq::UniqueFd opened(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat status {};
  if (!opened) {
    *error = errno == ELOOP || errno == ENOTDIR
                 ? folder + " is not a folder (a symbolic link, say); move it away and save again"
                 : "cannot open " + folder + ": " + std::strerror(errno);
    return false;
  }
  if (fstat(opened.get(), &status) != 0 || status.st_uid != geteuid()) {
    *error = folder + " belongs to another user; save the defaults as that user";
    return false;
  }
  const std::string through = "/proc/self/fd/" + std::to_string(opened.get());
  // Readable by its owner only: it holds names and password envelopes.
  return SaveThroughCopy(change, through, folder, 0600, through + "/client.conf", error);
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
    // The settings that hold password envelopes.
    for (const vq::security::CredentialOption& secret : vq::security::kCredentialOptions) {
      if ((secret.kinds & vq::security::kCredentialKey) != 0 &&
          strcasecmp(option.first.c_str(), secret.name) == 0 && !option.second.empty()) {
        *error =
            "the system-wide defaults are readable by every user and cannot hold a "
            "password (" +
            option.first + "); save them per user instead";
        return false;
      }
    }
  }
  // Readable by everyone, as the system-wide defaults must be.
  return SaveThroughCopy(change, ServerRoot(), ServerRoot(), 0644, "", error);
}

}  // namespace

bool SaveQueueDefaults(const DefaultsTarget& target, const std::vector<KeywordChoice>& options,
                       const std::string& ppdPath, const DefaultsDecision& decision,
                       std::string* confirmation, std::string* error) {
  DefaultsChange change;
  change.target = &target;
  change.ppdDefaults = PpdDefaults(ppdPath);
  for (const KeywordChoice& option : options) {
    // The job's name belongs to one job, not to the defaults.
    if (option.first == kJobNameOption) continue;
    change.options.push_back(option);
    if (!change.ppdDefaults.contains(option.first)) continue;
    // The dialog decides an option it started from the user's defaults for, one the command line
    // chose, and the Security pane's; an earlier save's other options are kept as they were.
    const bool security = std::find_if(std::begin(kSecurityKeywords), std::end(kSecurityKeywords),
                                       [&](const char* keyword) {
                                         return option.first == keyword;
                                       }) != std::end(kSecurityKeywords);
    const bool chosen =
        std::find_if(decision.chosen.begin(), decision.chosen.end(),
                     [&](const std::string& keyword) {
                       return strcasecmp(keyword.c_str(), option.first.c_str()) == 0;
                     }) != decision.chosen.end();
    if (decision.fromSavedDefaults || security || chosen) {
      change.decided.insert(option.first);
    }
  }
  const bool saved =
      target.system ? SaveSystemDefaults(change, error) : SaveUserDefaults(change, error);
  if (!saved) return false;
  std::string destination = target.queue;
  if (!target.instance.empty()) destination += "/" + target.instance;
  std::string list;
  for (const std::string& item : change.written) list += (list.empty() ? "" : ", ") + item;
  *confirmation = "saved the defaults of " + destination + " in " + change.lpoptions + ": " +
                  (list.empty() ? "none of the driver's settings" : list) +
                  " (settings at the queue's defaults follow the queue)";
  return true;
}

}  // namespace vq::host
