// Opening a job's document for the filter's core, by its content: PostScript as it is, PDF
// through pdftops, everything else refused.
#include "host/core/job-document.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace vq::host {
namespace {

constexpr std::size_t kHeadSize = 4096;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// True when the bytes read as text: UTF-8 without control characters other than tab, line
// feed, form feed and carriage return (a cut last character is allowed).
bool LooksLikeText(std::string_view head) {
  std::size_t i = 0;
  while (i < head.size()) {
    const auto c = static_cast<unsigned char>(head[i]);
    if (c < 0x80) {
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\f' && c != '\r') return false;
      if (c == 0x7F) return false;
      ++i;
      continue;
    }
    const std::size_t length = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (length == 0) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if (i + k >= head.size()) return true;
      if ((static_cast<unsigned char>(head[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

// What the printer takes is PostScript, whose files start with "%!"; a PDF is converted to
// PostScript first. A job that already starts with a PJL header (a stream made for a printer)
// is refused too: the driver writes its own header, and the printer would get two sets of job
// settings. The other names only make the refusal say what the file is.
DocumentType DetectDocumentType(std::string_view head) {
  head = head.substr(0, kHeadSize);
  if (StartsWith(head, "%!")) return {DocumentKind::kPostScript, "PostScript"};
  if (StartsWith(head, "%PDF-")) return {DocumentKind::kPdf, "PDF"};
  struct Signature {
    std::string_view bytes;
    const char* name;
  };
  static constexpr Signature kOthers[] = {{"\x1b%-12345X", "a PJL job already made for a printer"},
                                          {"\x1b"
                                           "E",
                                           "a PCL job"},
                                          {"\x89PNG\r\n\x1a\n", "a PNG image"},
                                          {"\xff\xd8\xff", "a JPEG image"},
                                          {"GIF8", "a GIF image"},
                                          {std::string_view("II*\0", 4), "a TIFF image"},
                                          {std::string_view("MM\0*", 4), "a TIFF image"},
                                          {"PK\x03\x04", "a ZIP archive (an office document?)"}};
  for (const Signature& signature : kOthers) {
    if (StartsWith(head, signature.bytes)) return {DocumentKind::kOther, signature.name};
  }
  if (LooksLikeText(head)) return {DocumentKind::kOther, "plain text"};
  return {DocumentKind::kOther, "data of an unknown type"};
}

JobDocument::~JobDocument() {
  fd_.reset();
  if (converter_ > 0) {
    kill(converter_, SIGTERM);
    while (waitpid(converter_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
}

namespace {

// Opens the job and finds its type; false with a message naming the file and the reason when it
// cannot be opened or read, is empty, or is of a type the printer does not take.
bool OpenPrintable(const std::string& path, vq::UniqueFd* opened, DocumentType* found,
                   std::string* error) {
  vq::UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file) {
    *error = "cannot open the job " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    *error = "cannot print " + path + ": not a regular file";
    return false;
  }
  std::string head(kHeadSize, '\0');
  const ssize_t got = pread(file.get(), head.data(), head.size(), 0);
  if (got < 0) {
    *error = "cannot read the job " + path + ": " + std::strerror(errno);
    return false;
  }
  head.resize(static_cast<std::size_t>(got));
  if (head.empty()) {
    *error = "cannot print " + path + ": the file is empty";
    return false;
  }
  const DocumentType type = DetectDocumentType(head);
  if (type.kind == DocumentKind::kOther) {
    *error =
        "cannot print " + path + ": it is " + type.name + "; the printer takes PostScript or PDF";
    return false;
  }
  *opened = std::move(file);
  *found = type;
  return true;
}

}  // namespace

bool CheckJobDocument(const std::string& path, std::string* error) {
  vq::UniqueFd file;
  DocumentType type;
  return OpenPrintable(path, &file, &type, error);
}

bool JobDocument::Open(const std::string& path, std::string* error) {
  path_ = path;
  vq::UniqueFd file;
  DocumentType type;
  if (!OpenPrintable(path, &file, &type, error)) return false;
  if (type.kind == DocumentKind::kPostScript) {
    fd_ = std::move(file);
    return true;
  }

  // pdftops writes the PostScript into a pipe that the filter's core reads; the PDF is its
  // standard input, so that only a dash stands in its arguments.
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    *error = "cannot convert the PDF job " + path + ": " + std::strerror(errno);
    return false;
  }
  vq::UniqueFd readEnd(ends[0]);
  vq::UniqueFd writeEnd(ends[1]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, file.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), STDOUT_FILENO);
  std::vector<std::string> args = {"pdftops", "-level3", "-", "-"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "pdftops", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    *error = "cannot convert the PDF job " + path + " to PostScript: cannot run pdftops (" +
             std::strerror(spawned) + "; it comes with poppler-utils)";
    return false;
  }
  converter_ = pid;
  fd_ = std::move(readEnd);
  return true;
}

bool JobDocument::Finish(std::string* error) {
  fd_.reset();
  if (converter_ <= 0) return true;
  int status = 0;
  pid_t waited;
  while ((waited = waitpid(converter_, &status, 0)) < 0 && errno == EINTR) {
  }
  converter_ = -1;
  if (waited < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *error = "cannot convert the PDF job " + path_ + " to PostScript: pdftops " +
             (waited >= 0 && WIFEXITED(status)
                  ? "ended with status " + std::to_string(WEXITSTATUS(status))
                  : std::string("was stopped"));
    return false;
  }
  return true;
}

}  // namespace vq::host
