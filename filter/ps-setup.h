// The PostScript a job's document becomes before the filter's core sees it: the PPD's feature
// code for the job's options and the copy count in the document's setup, as the printing system's
// PostScript filter puts them there.
#pragma once

#include <cups/cups.h>

#include <cstdio>
#include <functional>
#include <string>

namespace vqfilter {

// The setup code for the marked options: libcups's feature code of the PPD at ppd_path marked
// with the options (name=value list), then the copy count and collation when copies > 1. A
// document that fills one sheet (one_sheet: its header comments say it has one page) is printed
// one-sided, as the printing system's PostScript filter does: two-sided Duplex becomes None.
// Empty when the PPD cannot be read.
std::string SetupCode(const std::string& ppd_path, int num_options, const cups_option_t* options,
                      int copies, bool collate, bool one_sheet = false);

// The setup code to insert, given the page count the document's header comments state
// ("%%Pages: N"; 0 when they state none or "(atend)").
using SetupForPages = std::function<std::string(int header_pages)>;

// The first part of WriteWithSetup: copies the document from in to out up to where the setup
// goes, with the setup; a line read past that point and not written is left in *pending. The
// rest of the document is what in holds after it. False when reading or writing fails.
bool CopyHeadWithSetup(std::FILE* in, std::FILE* out, const SetupForPages& setup,
                       std::string* pending);

// Copies the document from in to out with setup inserted: after the document's own
// "%%BeginSetup" line, else as a setup section after "%%EndProlog", else before the first page
// or the first code after the header comments. With first_page > 0 only the pages first_page to
// last_page (counted by "%%Page:" comments) are kept. False when reading or writing fails.
bool WriteWithSetup(std::FILE* in, std::FILE* out, const SetupForPages& setup, int first_page = 0,
                    int last_page = 0);

}  // namespace vqfilter
