// One job of the project's own roads (vqdialog print, vqdialog serve -o, the Printer
// Application) from its PostScript to the printer stream, as a PPD queue prints it: the PPD's
// feature code for the job's options and the copy count put into the document's setup and the
// pages kept to the range asked for (what the printing system's PostScript filter does before the
// driver's filter), then the filter's core.
#pragma once

#include <cups/cups.h>

#include <cstdio>

#include "filter/filter-job.h"

namespace vqfilter {

// What the job is. Nothing here is owned.
struct PipelineJob {
  const char* user = "";   // the user the job was accepted from (may be empty)
  const char* title = "";  // the job's title (may be empty)
  int num_options = 0;     // the job's options, parsed (PPD choices, credentials, attributes)
  const cups_option_t* options = nullptr;
  const char* ppd_path = nullptr;  // the printer's PPD
  int input_fd = -1;               // the job's PostScript (a file or a pipe, read once)
  const char* input_name = "(standard input)";  // the job's name in messages
  int copies = 1;        // made by the printer: NumCopies in the setup when more than one
  bool collate = false;  // copies as whole sets
  int first_page = 0;    // with first_page > 0, only the pages first_page to last_page are kept
  int last_page = 0;
};

// Writes the job's document with its setup and page range into prepared (a file of the caller's,
// which is rewound): what a filter program in the core's place reads. False when reading or
// writing fails.
bool PrepareDocument(const PipelineJob& job, std::FILE* prepared);

// Runs the job into out, which must be a stream on a file descriptor. The document with its
// setup is kept in an unnamed temporary file while the core reads it; when that cannot be made
// or written, the outcome is kUnprepared and nothing is written.
FilterOutcome RunJobPipeline(const PipelineJob& job, std::FILE* out);

// The value of a job's Collate choice as the PPD queue takes it: true for "True" in any letter
// case.
bool CollateChosen(int num_options, const cups_option_t* options);

}  // namespace vqfilter
