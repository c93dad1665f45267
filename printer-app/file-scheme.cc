// The file: device: a folder that receives one new file per job, readable by its owner only.
//
// PAPPL 1.3.1's own file: device names the file after the job and opens it with O_TRUNC, mode
// 0666 less the umask, when the job starts: two jobs of one name overwrite each other, a job
// refused while printing leaves an empty file (or truncates an earlier job's), and every local
// user may read what a job printed. libpappl registers its file: scheme through
// _papplDeviceAddFileScheme, called through its dynamic symbol table, so the definition below,
// in the program, registers this one instead.
#include <cups/cups.h>
#include <fcntl.h>
#include <pappl/pappl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

extern "C" void _papplDeviceAddFileScheme(void);

namespace vqapp {

namespace {

struct FileOutput {
  std::string folder;  // the device's folder, or "" for a character device
  std::string name;    // the job's name, made safe for a file name
  std::string ext;     // the extension asked for with ?ext=, "prn" by default
  int fd = -1;
};

// The job name as a file name: no control characters, bytes above ASCII or slashes, at most
// 200 bytes, never empty or a dot name.
std::string SafeName(const char* name) {
  std::string safe = name ? name : "";
  if (safe.size() > 200) safe.resize(200);
  for (char& c : safe) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < ' ' || byte >= 0x7f || c == '/') c = '_';
  }
  if (safe.empty() || safe[0] == '.') safe.insert(0, "job");
  return safe;
}

bool OpenFolder(pappl_device_t* device, const char* device_uri, const char* name) {
  char scheme[32], userpass[32], host[256], resource[1024];
  int port = 0;
  httpSeparateURI(HTTP_URI_CODING_ALL, device_uri, scheme, sizeof scheme, userpass, sizeof userpass,
                  host, sizeof host, &port, resource, sizeof resource);
  auto* output = new FileOutput;
  output->ext = "prn";
  if (char* query = std::strchr(resource, '?')) {
    *query++ = '\0';
    if (!std::strncmp(query, "ext=", 4) && !std::strchr(query, '/') && query[4] != '\0') {
      output->ext = SafeName(query + 4);
    }
  }
  struct stat info {};
  if (stat(resource, &info) == 0 && S_ISDIR(info.st_mode)) {
    output->folder = resource;
    output->name = SafeName(name);
  } else if (S_ISCHR(info.st_mode)) {
    output->fd = open(resource, O_WRONLY | O_CLOEXEC);
  } else {
    // Never onto an existing file: a job would be appended to it or replace it.
    papplDeviceError(device, "'%s' is not a folder.", resource);
    delete output;
    return false;
  }
  if (output->folder.empty() && output->fd < 0) {
    papplDeviceError(device, "Unable to open '%s': %s", resource, std::strerror(errno));
    delete output;
    return false;
  }
  papplDeviceSetData(device, output);
  return true;
}

// The job's file, made on its first write: NAME.EXT, else NAME-2.EXT, NAME-3.EXT, ... whichever
// does not exist yet; -1 when none can be made.
int CreateJobFile(pappl_device_t* device, FileOutput& output) {
  for (int n = 1; n < 10000; ++n) {
    const std::string path = output.folder + "/" + output.name +
                             (n == 1 ? std::string() : "-" + std::to_string(n)) + "." + output.ext;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) {
      if (fd < 0)
        papplDeviceError(device, "Unable to create '%s': %s", path.c_str(), std::strerror(errno));
      return fd;
    }
  }
  papplDeviceError(device, "Too many files named after '%s'.", output.name.c_str());
  return -1;
}

ssize_t WriteFile(pappl_device_t* device, const void* buffer, std::size_t bytes) {
  auto* output = static_cast<FileOutput*>(papplDeviceGetData(device));
  if (output == nullptr) return -1;
  if (output->fd < 0 &&
      (output->folder.empty() || (output->fd = CreateJobFile(device, *output)) < 0)) {
    return -1;
  }
  const char* at = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < bytes) {
    const ssize_t n = write(output->fd, at + done, bytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

void CloseFile(pappl_device_t* device) {
  auto* output = static_cast<FileOutput*>(papplDeviceGetData(device));
  if (output == nullptr) return;
  if (output->fd >= 0) close(output->fd);
  delete output;
  papplDeviceSetData(device, nullptr);
}

}  // namespace

}  // namespace vqapp

extern "C" void _papplDeviceAddFileScheme(void) {
  using namespace vqapp;
  papplDeviceAddScheme("file", PAPPL_DEVTYPE_FILE, nullptr, OpenFolder, CloseFile, nullptr,
                       WriteFile, nullptr, nullptr);
}
