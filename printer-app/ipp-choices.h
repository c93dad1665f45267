// A job's choices as IPP names them, whether taken from a request at submission or from PAPPL's
// print options at printing (the printer's PpdMapping turns them into the PPD's options).
#pragma once

#include <pappl/pappl.h>

#include <string>
#include <utility>
#include <vector>

namespace vqapp {

struct IppChoices {
  std::string media;            // PWG size name
  std::string source;           // media-source
  std::string type;             // media-type
  std::string sides;            // "one-sided", ...
  std::string output_bin;       // output-bin
  std::string color_mode;       // print-color-mode
  int resolution = 0;           // printer-resolution (x), 0 for the printer's default
  int quality = 0;              // print-quality enum, 0 for none
  std::vector<int> finishings;  // finishings enums
  bool collate = true;          // multiple-document-handling other than ...-uncollated-copies
  int copies = 1;
  std::vector<std::pair<std::string, std::string>> vendor;  // vendor attribute name, keyword
};

// The choices PAPPL settled for a job (its attributes over the printer's defaults).
IppChoices ChoicesFromPrintOptions(const pappl_pr_options_t& options, pappl_job_t* job);

// The printer's defaults overlaid with a request's job attributes.
IppChoices ChoicesFromRequest(pappl_printer_t* printer, ipp_t* request);

}  // namespace vqapp
