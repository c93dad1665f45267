// The View Logs page: the log level, up to informational messages, and the end of the log.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "printer-app/admin-pages.h"
#include "printer-app/web-page.h"

namespace vqapp {

namespace {

struct Level {
  pappl_loglevel_t level;
  const char* name;
  const char* text;
};

// Debugging is not offered: at that level PAPPL writes every attribute of every request to the
// log before the app sees the request, a job's PIN among them.
constexpr Level kLevels[] = {{PAPPL_LOGLEVEL_FATAL, "fatal", "Fatal Errors Only"},
                             {PAPPL_LOGLEVEL_ERROR, "error", "Errors Only"},
                             {PAPPL_LOGLEVEL_WARN, "warn", "Warnings and Errors"},
                             {PAPPL_LOGLEVEL_INFO, "info", "Informational"}};

// The last size bytes of the file at path (the whole file when it is shorter).
std::string Tail(const std::string& path, off_t size) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat info {};
  std::string text;
  if (fstat(fd, &info) == 0) {
    const off_t start = info.st_size > size ? info.st_size - size : 0;
    std::vector<char> buffer(static_cast<std::size_t>(info.st_size - start));
    const ssize_t got = pread(fd, buffer.data(), buffer.size(), start);
    if (got > 0) text.assign(buffer.data(), static_cast<std::size_t>(got));
  }
  close(fd);
  return text;
}

}  // namespace

void CapLogLevel(pappl_system_t* system) {
  if (papplSystemGetLogLevel(system) < PAPPL_LOGLEVEL_INFO) {
    papplSystemSetLogLevel(system, PAPPL_LOGLEVEL_INFO);
  }
}

bool LogsPage(pappl_client_t* client, void* data) {
  if (!papplClientHTMLAuthorize(client)) return true;
  const auto& page = *static_cast<const LogsPageData*>(data);
  pappl_system_t* system = papplClientGetSystem(client);
  std::string banner;
  if (papplClientGetMethod(client) == HTTP_STATE_POST) {
    const WebForm form(client);
    const char* value = form.Get("log_level");
    banner = "Invalid form submission.";
    for (const Level& level : kLevels) {
      if (form.IsValid(client) && value != nullptr && std::strcmp(value, level.name) == 0) {
        papplSystemSetLogLevel(system, level.level);
        banner = "Changes Saved.";
      }
    }
  }
  CapLogLevel(system);
  StartWebPage(client, "Logs", banner);
  papplClientHTMLStartForm(client, "/logs", false);
  papplClientHTMLPuts(client,
                      "          <table class=\"form\">\n            <tbody>\n"
                      "              <tr><th><label for=\"log_level\">Log Level:</label></th>"
                      "<td><select name=\"log_level\" id=\"log_level\">");
  const pappl_loglevel_t current = papplSystemGetLogLevel(system);
  for (const Level& level : kLevels) {
    papplClientHTMLPrintf(client, "<option value=\"%s\"%s>%s</option>", level.name,
                          level.level == current ? " selected" : "", level.text);
  }
  papplClientHTMLPuts(client,
                      "</select> <input type=\"submit\" value=\"Change Log Level\"></td></tr>\n"
                      "            </tbody>\n          </table>\n          </form>\n"
                      "          <p><a href=\"/logfile.txt\">The whole log</a></p>\n"
                      "          <pre>");
  HtmlText(client, Tail(page.log_file, 64 * 1024));
  papplClientHTMLPuts(client, "</pre>\n");
  EndWebPage(client);
  return true;
}

}  // namespace vqapp
