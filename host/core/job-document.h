// The document of a job that vqdialog prints itself, opened for the filter's core: its type found
// by its content, PostScript read as it is, a PDF converted to PostScript by pdftops first (as
// CUPS converts one before the driver's filter), anything else refused with its type named.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "owners/unique-fd.h"

namespace vq::host {

enum class DocumentKind { kPostScript, kPdf, kOther };

struct DocumentType {
  DocumentKind kind = DocumentKind::kOther;
  std::string name;  // what the content is, for messages ("PDF", "PNG image", "plain text")
};

// The type of a document from its first bytes (up to 4 KiB are looked at).
DocumentType DetectDocumentType(std::string_view head);

// Opens the job at path and checks that the printer takes its type, as JobDocument::Open does,
// without starting a conversion. False with the same message as Open.
bool CheckJobDocument(const std::string& path, std::string* error);

class JobDocument {
 public:
  JobDocument() = default;
  JobDocument(const JobDocument&) = delete;
  JobDocument& operator=(const JobDocument&) = delete;
  // Closes the document and ends a conversion still running.
  ~JobDocument();

  // Opens the job at path and starts its conversion when it needs one. False with a message
  // naming the file and the reason (it cannot be opened, is empty, or is of a type the printer
  // does not take).
  bool Open(const std::string& path, std::string* error);
  // The PostScript to read: the file itself, or the converter's output.
  int fd() const { return fd_.get(); }
  // Called when the PostScript has been read: closes it and, for a converted job, waits for the
  // converter. False with a message when the conversion failed.
  bool Finish(std::string* error);

 private:
  std::string path_;
  vq::UniqueFd fd_;
  pid_t converter_ = -1;
};

}  // namespace vq::host
