// One job through the filter's core: the queue's PPD marked with the job's options, the standard
// attributes taken in, the PJL header, the body and the closing sequence written to an output.
// VQFilter's main, the print dialog and the Printer Application all print through it, so that a
// job's bytes are the same whichever road it takes.
#pragma once

#include <cups/cups.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace vqfilter {

// What the job is and where it comes from. Nothing here is owned.
struct FilterJob {
  const char* user = "";   // the user the job was accepted from (may be empty)
  const char* title = "";  // the job's title (may be empty)
  int num_options = 0;     // the job's options, as cupsParseOptions gives them
  cups_option_t* options = nullptr;
  const char* ppd_path = nullptr;  // the queue's PPD; null or unopenable: nothing is written
  int input_fd = -1;               // the job's PostScript
  std::string_view input_head;     // bytes of the job that come before what input_fd gives
  const char* input_name = "(standard input)";  // the job's name in messages
};

enum class FilterStatus {
  kPrinted,     // the whole job was written
  kEmpty,       // the job had no bytes; nothing was written
  kNoPpd,       // the PPD could not be opened; nothing was written
  kRefused,     // a credential option under another letter case, a standard attribute that
                // could not be taken, or secure print without a usable job key; nothing was
                // written
  kReadError,   // reading failed halfway: what was read has gone out, unclosed
  kUnprepared,  // the job pipeline could not put the document with its setup aside; nothing
                // was written
};

struct FilterOutcome {
  FilterStatus status = FilterStatus::kPrinted;
  // The message for standard error without its "ERROR: " prefix; empty when there is nothing to
  // say (or when the key-material setting has already said it on standard error).
  std::string message;
  // The status VQFilter exits with: a refused or half-read job fails so that CUPS stops it.
  int ExitStatus() const {
    return status == FilterStatus::kRefused || status == FilterStatus::kReadError ||
                   status == FilterStatus::kUnprepared
               ? 1
               : 0;
  }
};

// Runs the job into out, which must be a stream on a file descriptor (the body goes to the
// descriptor directly, after out is flushed). out is flushed before returning.
FilterOutcome RunFilterJob(const FilterJob& job, std::FILE* out);

}  // namespace vqfilter
