// The PostScript a job's document becomes before the filter's core sees it: the PPD's feature
// code for the job's options and the copy count in the document's setup, as the printing system's
// PostScript filter puts them there.
#pragma once

#include <cups/ppd.h>

#include <cstdio>
#include <string>

namespace vqapp {

// The setup code for the marked options: libcups's feature code of the PPD as marked for the job,
// then the copy count and collation when copies > 1.
std::string SetupCode(ppd_file_t* ppd, int copies, bool collate);

// Copies the document from in to out with setup inserted: after the document's own
// "%%BeginSetup" line, else as a setup section after "%%EndProlog", else before the first page
// or the first code after the header comments. With first_page > 0 only the pages first_page to
// last_page (counted by "%%Page:" comments) are kept. False when reading or writing fails.
bool WriteWithSetup(std::FILE* in, std::FILE* out, const std::string& setup, int first_page = 0,
                    int last_page = 0);

}  // namespace vqapp
