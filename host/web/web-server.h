// vqdialog serve: the print dialog as a local web page. One server holds one dialog; it listens
// on the loopback address only and answers only requests that carry its token, name its own
// address and come from its own page.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/core/command-line.h"
#include "host/dialog/job-runner.h"
#include "host/dialog/print-dialog.h"

namespace vq::host::web {

struct ServeOptions {
  int port = 0;              // 0: a free port
  std::string pageDir;       // the folder of index.html, app.js and style.css
  bool offerCopies = false;  // the page sets copies: the job goes to a queue
  // What the page names at its top: the document (its name) and where it goes, in words
  // ("the file /tmp/job.prn", "the queue T4410").
  std::string document;
  std::string destination;
  // How long the page stays served after Print or Cancel, so that a reload shows how the
  // dialog ended rather than an unreachable page.
  int lingerSeconds = 15;
  // Called once the dialog pressed Print successfully: stores the settings and runs the job
  // with the copies the page set. True with the outcome's text, or false with the reason.
  std::function<bool(int copies, std::string* outcome)> finish;
  // Called with the page's address once the server listens.
  std::function<void(const std::string& address)> listening;
};

// Serves the dialog until the page says Print (and the job went out or failed) or Cancel.
// False with a message when the server cannot start; true otherwise, with printed telling
// whether the job went out.
bool Serve(PrintDialog* dialog, const ServeOptions& options, bool* printed, std::string* error);

}  // namespace vq::host::web
