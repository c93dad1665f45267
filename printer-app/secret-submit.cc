// Sending a job with a PIN, an account or a user through the running server's loopback port.
#include "printer-app/secret-submit.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <pappl/pappl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "filter/credential-names.h"
#include "owners/cups-options.h"
#include "owners/cups-owners.h"
#include "printer-app/server-socket.h"
#include "security-pane/security-fields.h"

namespace vqapp {

namespace {

using vq::cups::UniqueHttp;
using vq::cups::UniqueIpp;

// Options PAPPL 1.3.1's own submit never sends (it leaves finishings out of every request): a
// job with them is sent by the app as well.
constexpr std::array<std::string_view, 1> kOptionsPapplDrops = {"finishings"};

// PAPPL's own sub-commands; a command line naming none of them (nor another) submits its files.
constexpr std::array<std::string_view, 17> kSubcommands = {
    "add",     "autoadd", "cancel",   "default", "delete", "devices",  "drivers", "jobs",  "modify",
    "options", "pause",   "printers", "resume",  "server", "shutdown", "status",  "submit"};

// What the command line asks for, parsed as papplMainloop parses it.
struct CommandLine {
  std::string subcommand;
  std::map<std::string, std::string> options;
  std::vector<std::string> files;
};

void AddParsedOptions(const char* text, std::map<std::string, std::string>& out) {
  const auto parsed = vq::cups::UniqueOptions::Parse(text);
  for (int i = 0; i < parsed.count(); ++i) out[parsed[i].name] = parsed[i].value;
}

// Nothing when the command line is not one this module sends (PAPPL then reports its faults).
std::optional<CommandLine> Parse(int argc, char* argv[]) {
  static const std::map<char, const char*> kWithValue = {
      {'d', "printer-name"}, {'h', "server-hostname"}, {'j', "job-id"},      {'m', "driver"},
      {'n', "num-copies"},   {'t', "job-name"},        {'u', "printer-uri"}, {'v', "device-uri"}};
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") {
      if (++i >= argc) return std::nullopt;
      line.files.emplace_back(argv[i]);
    } else if (arg.rfind("--", 0) == 0) {
      return std::nullopt;
    } else if (arg.size() > 1 && arg[0] == '-') {
      if (arg[1] == 'a') continue;
      if (arg[1] == 'o') {
        if (++i >= argc) return std::nullopt;
        AddParsedOptions(argv[i], line.options);
        continue;
      }
      const auto name = kWithValue.find(arg[1]);
      if (name == kWithValue.end() || ++i >= argc) return std::nullopt;
      line.options[name->second] = argv[i];
    } else if (std::find(kSubcommands.begin(), kSubcommands.end(), arg) != kSubcommands.end()) {
      if (!line.subcommand.empty()) return std::nullopt;
      line.subcommand = arg;
    } else if (arg != "-" && access(argv[i], R_OK) != 0) {
      return std::nullopt;  // another sub-command (the app's own), or a file PAPPL will report
    } else {
      line.files.emplace_back(arg);
    }
  }
  return line;
}

// The options that are the job's secrets (the private standard attributes of the table of
// credential options); job-password-encryption goes with job-password.
bool HasSecrets(const CommandLine& line) {
  for (const vq::security::CredentialOption& option : vq::security::kCredentialOptions) {
    const unsigned secret = vq::security::kCredentialPrivate | vq::security::kCredentialStandard;
    if ((option.kinds & secret) == secret && line.options.count(option.name) > 0) return true;
  }
  for (std::string_view name : kOptionsPapplDrops) {
    if (line.options.count(std::string(name)) > 0) return true;
  }
  return false;
}

// The host and port in the listener file at path, when the server's user uid wrote it: a file
// of uid's own that nobody else may change (the folder may be /tmp).
bool ReadListener(const std::string& path, uid_t uid, std::string& host, int& port) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  std::array<char, 512> text{};
  const bool trusted = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == uid &&
                       (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  const ssize_t length = trusted ? read(fd, text.data(), text.size() - 1) : -1;
  close(fd);
  if (length <= 0) return false;
  std::istringstream in(std::string(text.data(), static_cast<std::size_t>(length)));
  return static_cast<bool>(in >> host >> port) && port > 0;
}

// The URI of the printer named name (the server's default printer when name is empty, then named
// in name) on the running server's TCP port; "" when there is no such printer. The server is
// asked over its domain socket, as papplMainloop asks it: the user's own server, else root's.
std::string PrinterUri(const char* base_name, std::string& name) {
  std::string host;
  int port = 0;
  UniqueHttp local;
  for (const uid_t uid : {getuid(), uid_t{0}}) {
    if (!ReadListener(ListenerFile(base_name, uid), uid, host, port)) continue;
    const std::string socket = PublicSocketPath(base_name, uid);
    local.reset(httpConnect2(socket.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                             30000, nullptr));
    if (local) break;
  }
  if (!local) return {};
  UniqueIpp request(
      ippNewRequest(name.empty() ? IPP_OP_CUPS_GET_DEFAULT : IPP_OP_CUPS_GET_PRINTERS));
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "printer-name");
  UniqueIpp response(cupsDoRequest(local.get(), request.release(), "/ipp/system"));
  for (ipp_attribute_t* attr = ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME);
       attr != nullptr; attr = ippFindNextAttribute(response.get(), "printer-name", IPP_TAG_NAME)) {
    const char* value = ippGetString(attr, 0, nullptr);
    if (value == nullptr || !(name.empty() || name == value)) continue;
    name = value;
    char uri[1024];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, host.c_str(), port,
                     "/ipp/print/%s", value);
    return uri;
  }
  return {};
}

// The job template attributes of options, encoded as libcups encodes them for lp, with values
// given the types the printer advertises (keywords, media-col) as PAPPL's own submit gives them.
void AddJobOptions(ipp_t* request, ipp_t* supported, std::map<std::string, std::string> options) {
  for (const char* name : {"printer-name", "printer-uri", "server-hostname", "job-id", "driver",
                           "device-uri", "job-name", "document-format"}) {
    options.erase(name);
  }
  // The standard credential attributes go as AddSecrets sends them.
  for (const vq::security::CredentialOption& option : vq::security::kCredentialOptions) {
    if ((option.kinds & vq::security::kCredentialStandard) != 0) options.erase(option.name);
  }
  if (const auto copies = options.find("num-copies"); copies != options.end()) {
    options.emplace("copies", copies->second);
    options.erase(copies);
  }
  for (const char* name : {"print-quality", "orientation-requested"}) {
    const auto it = options.find(name);
    if (it == options.end()) continue;
    if (const int value = ippEnumValue(name, it->second.c_str()); value != 0) {
      it->second = std::to_string(value);
    }
  }
  // finishings by name ("staple,punch-dual-left") as their enum values, which libcups sends.
  if (const auto it = options.find("finishings"); it != options.end()) {
    std::string values, name;
    std::istringstream names(it->second);
    while (std::getline(names, name, ',')) {
      const int value = ippEnumValue("finishings", name.c_str());
      values += (values.empty() ? "" : ",") + (value != 0 ? std::to_string(value) : name);
    }
    it->second = values;
  }
  // Tray and paper type travel in media-col, with the size when there is one.
  const auto source = options.find("media-source");
  const auto type = options.find("media-type");
  if (source != options.end() || type != options.end()) {
    UniqueIpp media_col(ippNew());
    const auto media = options.find("media");
    if (media != options.end()) {
      if (const pwg_media_t* pwg = pwgMediaForPWG(media->second.c_str())) {
        UniqueIpp size(ippNew());
        ippAddInteger(size.get(), IPP_TAG_ZERO, IPP_TAG_INTEGER, "x-dimension", pwg->width);
        ippAddInteger(size.get(), IPP_TAG_ZERO, IPP_TAG_INTEGER, "y-dimension", pwg->length);
        ippAddCollection(media_col.get(), IPP_TAG_ZERO, "media-size", size.get());
      }
      options.erase(media);
    }
    for (const auto& it : {source, type}) {
      if (it == options.end()) continue;
      ippAddString(media_col.get(), IPP_TAG_ZERO, IPP_TAG_KEYWORD, it->first.c_str(), nullptr,
                   it->second.c_str());
    }
    ippAddCollection(request, IPP_TAG_JOB, "media-col", media_col.get());
    options.erase("media-source");
    options.erase("media-type");
  }

  const auto encoded = vq::cups::UniqueOptions::Of(options);
  cupsEncodeOptions2(request, encoded.count(), encoded.options(), IPP_TAG_JOB);

  // libcups sends what it does not know as names; the printer's keyword attributes take keywords.
  std::vector<std::pair<std::string, std::vector<std::string>>> keywords;
  for (ipp_attribute_t* attr = ippFirstAttribute(request); attr != nullptr;
       attr = ippNextAttribute(request)) {
    const char* name = ippGetName(attr);
    if (name == nullptr || ippGetGroupTag(attr) != IPP_TAG_JOB ||
        (ippGetValueTag(attr) != IPP_TAG_NAME && ippGetValueTag(attr) != IPP_TAG_TEXT)) {
      continue;
    }
    const std::string supported_name = std::string(name) + "-supported";
    if (ippFindAttribute(supported, supported_name.c_str(), IPP_TAG_KEYWORD) == nullptr) continue;
    std::vector<std::string> values;
    for (int i = 0; i < ippGetCount(attr); ++i) values.emplace_back(ippGetString(attr, i, nullptr));
    keywords.emplace_back(name, std::move(values));
  }
  for (const auto& [name, values] : keywords) {
    ippDeleteAttribute(request, ippFindAttribute(request, name.c_str(), IPP_TAG_ZERO));
    std::vector<const char*> texts;
    for (const std::string& value : values) texts.push_back(value.c_str());
    ippAddStrings(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, name.c_str(),
                  static_cast<int>(texts.size()), nullptr, texts.data());
  }
}

// The secrets as libcups encodes them for lp: the PIN in the operation group, account and user
// as job attributes. The app's intake takes them from wherever they are.
void AddSecrets(ipp_t* request, const std::map<std::string, std::string>& options) {
  using namespace vq::security;
  if (const auto pin = options.find(kOptionJobPassword); pin != options.end()) {
    ippAddOctetString(request, IPP_TAG_OPERATION, kOptionJobPassword, pin->second.data(),
                      static_cast<int>(pin->second.size()));
    const auto encryption = options.find(kOptionJobPasswordEncryption);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, kOptionJobPasswordEncryption, nullptr,
                 encryption == options.end() ? "none" : encryption->second.c_str());
  }
  for (const char* name : {kOptionJobAccountId, kOptionJobAccountingUserId}) {
    if (const auto it = options.find(name); it != options.end()) {
      ippAddString(request, IPP_TAG_JOB, IPP_TAG_NAME, name, nullptr, it->second.c_str());
    }
  }
}

// Sends one file (standard input for "-"); the job's id, or 0 with the reason in error.
int SendFile(http_t* http, const std::string& uri, const std::string& resource, ipp_t* supported,
             const CommandLine& line, const std::string& file, std::string& error) {
  const bool from_stdin = file == "-";
  const int fd = from_stdin ? 0 : open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return 0;
  }
  const std::string document_name =
      from_stdin ? "(stdin)" : file.substr(file.find_last_of('/') + 1);
  const auto option = [&](const char* name) {
    const auto it = line.options.find(name);
    return it == line.options.end() ? nullptr : it->second.c_str();
  };
  ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  const char* job_name = option("job-name");
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
               job_name ? job_name : document_name.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr,
               document_name.c_str());
  if (const char* format = option("document-format")) {
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, format);
  }
  AddSecrets(request, line.options);
  AddJobOptions(request, supported, line.options);

  // The document is streamed after the request; the response says whether the job was taken.
  http_status_t status = cupsSendRequest(http, request, resource.c_str(), CUPS_LENGTH_VARIABLE);
  std::array<char, 32768> buffer{};
  ssize_t bytes = 0;
  while (status == HTTP_STATUS_CONTINUE && (bytes = read(fd, buffer.data(), buffer.size())) > 0) {
    status = cupsWriteRequestData(http, buffer.data(), static_cast<std::size_t>(bytes));
  }
  if (!from_stdin) close(fd);
  UniqueIpp response(cupsGetResponse(http, resource.c_str()));
  ippDelete(request);
  ipp_attribute_t* job_id = ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER);
  if (cupsLastError() >= IPP_STATUS_ERROR_BAD_REQUEST || job_id == nullptr) {
    error = cupsLastErrorString();
    return 0;
  }
  return ippGetInteger(job_id, 0);
}

}  // namespace

std::string ListenerFile(const char* base_name, uid_t uid) {
  if (uid == 0) return "/run/" + std::string(base_name) + ".listener";
  return PublicTempDir() + "/" + base_name + std::to_string(static_cast<int>(uid)) + ".listener";
}

bool SaveListener(const char* base_name, const char* hostname, int port) {
  const bool every_address = hostname == nullptr || !*hostname || std::strcmp(hostname, "*") == 0;
  const std::string text =
      std::string(every_address ? "localhost" : hostname) + ' ' + std::to_string(port) + '\n';
  // The folder may be /tmp: a new file of this user's own, never one someone else put there or
  // a link someone else made.
  const std::string path = ListenerFile(base_name, getuid());
  unlink(path.c_str());
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return close(fd) == 0 && written;
}

std::optional<int> SubmitJobWithSecrets(const char* base_name, int argc, char* argv[]) {
  const std::optional<CommandLine> line = Parse(argc, argv);
  if (line && (line->subcommand.empty() || line->subcommand == "submit")) {
    // A credential under another letter case would go through PAPPL's submit as an ordinary
    // attribute: refused, as the filter refuses it.
    std::vector<cups_option_t> options;
    for (const auto& [name, value] : line->options) {
      options.push_back({const_cast<char*>(name.c_str()), const_cast<char*>(value.c_str())});
    }
    const vqfilter::MiscasedName miscased =
        vqfilter::CredentialNameInAnotherCase(static_cast<int>(options.size()), options.data());
    if (miscased.given != nullptr) {
      std::fprintf(stderr,
                   "%s: the job option %s is a credential option in another letter case; it is "
                   "taken only as %s\n",
                   base_name, miscased.given, miscased.exact);
      return 1;
    }
  }
  if (!line || !(line->subcommand.empty() || line->subcommand == "submit") || !HasSecrets(*line)) {
    return std::nullopt;
  }
  std::vector<std::string> files = line->files;
  if (files.empty() && !isatty(0)) files.emplace_back("-");
  if (files.empty()) {
    std::fprintf(stderr, "%s: No files to print.\n", base_name);
    return 1;
  }

  // The printer's URI: the one given, else the running server's printer on localhost.
  std::string uri;
  const auto given = line->options.find("printer-uri");
  const auto named = line->options.find("printer-name");
  std::string printer_name = named == line->options.end() ? "" : named->second;
  if (given != line->options.end()) {
    uri = given->second;
  } else {
    uri = PrinterUri(base_name, printer_name);
  }
  char scheme[32], userpass[256], host[256], resource[1024];
  int port = 0;
  if (uri.empty() || httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme,
                                     userpass, sizeof userpass, host, sizeof host, &port, resource,
                                     sizeof resource) < HTTP_URI_STATUS_OK) {
    std::fprintf(stderr,
                 "%s: no running server has the printer %s (start it with \"%s server\").\n",
                 base_name, printer_name.empty() ? "(default)" : printer_name.c_str(), base_name);
    return 1;
  }
  // Never sent through the domain socket, where the values would not be taken in: a server
  // without a TCP port (a private server) cannot take such a job.
  const http_encryption_t encryption =
      std::strcmp(scheme, "ipps") == 0 ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED;
  UniqueHttp http(port > 0
                      ? httpConnect2(host, port, nullptr, AF_UNSPEC, encryption, 1, 30000, nullptr)
                      : nullptr);
  if (!http) {
    std::fprintf(stderr,
                 "%s: a job with job-password, job-account-id or job-accounting-user-id is sent "
                 "to the server's IPP port, and %s:%d does not answer; send it with an IPP "
                 "client (lp -o job-password=...) to the printer's ipp:// URI.\n",
                 base_name, host, port);
    return 1;
  }
  UniqueIpp attributes_request(ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES));
  ippAddString(attributes_request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               uri.c_str());
  ippAddString(attributes_request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
               nullptr, cupsUser());
  UniqueIpp supported(cupsDoRequest(http.get(), attributes_request.release(), resource));

  for (const std::string& file : files) {
    std::string error;
    const int job_id = SendFile(http.get(), uri, resource, supported.get(), *line, file, error);
    if (job_id == 0) {
      std::fprintf(stderr, "%s: Unable to print '%s': %s\n", base_name, file.c_str(),
                   error.c_str());
      return 1;
    }
    if (given != line->options.end()) {
      std::printf("%d\n", job_id);
    } else {
      std::printf("%s-%d\n", printer_name.c_str(), job_id);
    }
  }
  return 0;
}

}  // namespace vqapp
