// Printing the dialog's job into a file: the document opened (a PDF converted), the output made
// owner-only and kept only when the whole job was written, and the job pipeline (the PPD's setup
// code in the document, then the filter's core) run in this process, so that the job's options,
// password envelopes included, never stand on a command line where every local user can read them.
#pragma once

#include <string>
#include <vector>

#include "host/core/command-line.h"

namespace vq::host {

struct PrintJob {
  std::string ppd;                     // the printer's PPD
  std::string user;                    // the job's user
  std::string title;                   // the job's title
  std::vector<KeywordChoice> options;  // the job options, in order
  int copies = 1;                      // the copies the printer makes
  std::string jobFile;                 // the document
  std::string output;                  // the printer stream's file, replaced whole
  // A filter program to run instead of the core (vqdialog --filter); empty for the core.
  std::string filter;
};

// Prints the job into job.output. False with a message naming what failed (the document, the
// output, the filter); the output is then left as it was.
bool PrintJobToFile(const PrintJob& job, std::string* error);

}  // namespace vq::host
