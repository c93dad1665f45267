// Inserting the job's setup code into its PostScript.
#include "filter/ps-setup.h"

#include <cups/cups.h>
#include <cups/ppd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "owners/cups-owners.h"

namespace vqfilter {

std::string SetupCode(const std::string& ppd_path, int num_options, const cups_option_t* options,
                      int copies, bool collate, bool one_sheet) {
  const vq::cups::UniquePpdFile ppd(ppdOpenFile(ppd_path.c_str()));
  if (!ppd) return {};
  ppdMarkDefaults(ppd.get());
  // libcups orders feature code of the same order dependency as the choices were marked: only
  // the choices other than the defaults are marked, by keyword, so that the same job always gets
  // the same setup.
  std::vector<const cups_option_t*> chosen;
  for (int i = 0; i < num_options; ++i) {
    const ppd_choice_t* marked = ppdFindMarkedChoice(ppd.get(), options[i].name);
    if (ppdFindOption(ppd.get(), options[i].name) == nullptr) continue;
    if (marked != nullptr && std::strcmp(marked->choice, options[i].value) == 0) continue;
    chosen.push_back(&options[i]);
  }
  std::sort(chosen.begin(), chosen.end(), [](const cups_option_t* a, const cups_option_t* b) {
    return std::strcmp(a->name, b->name) < 0;
  });
  for (const cups_option_t* option : chosen) ppdMarkOption(ppd.get(), option->name, option->value);
  if (one_sheet && (ppdIsMarked(ppd.get(), "Duplex", "DuplexNoTumble") ||
                    ppdIsMarked(ppd.get(), "Duplex", "DuplexTumble"))) {
    ppdMarkOption(ppd.get(), "Duplex", "None");
  }
  std::string setup;
  if (char* code = ppdEmitString(ppd.get(), PPD_ORDER_DOCUMENT, 0.0)) {
    setup += code;
    std::free(code);
  }
  if (char* code = ppdEmitString(ppd.get(), PPD_ORDER_ANY, 0.0)) {
    setup += code;
    std::free(code);
  }
  if (copies > 1) {
    // The printer makes the copies; Collate says whether as whole sets or page by page.
    setup += "%%BeginNonPPDFeature: NumCopies " + std::to_string(copies) + "\n";
    setup += "<</NumCopies " + std::to_string(copies) + "/Collate " + (collate ? "true" : "false") +
             ">>setpagedevice\n";
    setup += "%%EndNonPPDFeature\n";
  }
  return setup;
}

bool CopyHeadWithSetup(std::FILE* in, std::FILE* out, const SetupForPages& setup_for,
                       std::string* pending) {
  std::string setup;
  bool setup_made = false;
  bool in_header = true;  // the header comments: from the first line to %%EndComments
  int header_pages = 0;
  // The setup once the header comments have been read (or when it is due before they end).
  const auto setup_text = [&]() -> const std::string& {
    if (!setup_made) setup = setup_for(header_pages);
    setup_made = true;
    return setup;
  };
  char* line = nullptr;
  std::size_t capacity = 0;
  bool done = false;  // inserted, or never to be
  bool first = true;
  bool in_prolog = false;
  ssize_t length;
  const auto section = [&] {
    std::fprintf(out, "%%%%BeginSetup\n%s%%%%EndSetup\n", setup_text().c_str());
  };
  // Header and prolog lines are short; the search ends at the first page at the latest.
  while (!done && (length = getline(&line, &capacity, in)) > 0) {
    const auto starts = [&](const char* prefix) {
      return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
    };
    const auto copy = [&] { std::fwrite(line, 1, static_cast<std::size_t>(length), out); };
    if (in_header && !first && (starts("%%EndComments") || !starts("%%"))) in_header = false;
    if (in_header && starts("%%Pages:")) header_pages = std::atoi(line + 8);
    if (first && !starts("%!")) {
      // Not a PostScript document of its own (a PJL-wrapped job, say): passed on untouched.
      copy();
      done = true;
    } else if (starts("%%BeginSetup")) {
      copy();
      std::fputs(setup_text().c_str(), out);
      done = true;
    } else if (starts("%%EndProlog")) {
      copy();
      // The document's own setup section, when it follows, takes the code.
      length = getline(&line, &capacity, in);
      if (length > 0 && starts("%%BeginSetup")) {
        copy();
        std::fputs(setup_text().c_str(), out);
      } else {
        section();
        if (length > 0) pending->assign(line, static_cast<std::size_t>(length));
      }
      done = true;
    } else if (starts("%%Page:") || starts("%%Trailer") || starts("%%EOF") ||
               (!first && !in_prolog && line[0] != '%')) {
      // The first page, or the first code after the header comments of a document without a
      // prolog: the setup goes right before it.
      section();
      pending->assign(line, static_cast<std::size_t>(length));
      done = true;
    } else {
      if (starts("%%BeginProlog")) in_prolog = true;
      copy();
    }
    first = false;
  }
  if (!done && !first) section();
  std::free(line);
  return !std::ferror(in) && !std::ferror(out);
}

bool WriteWithSetup(std::FILE* in, std::FILE* out, const SetupForPages& setup_for, int first_page,
                    int last_page) {
  std::string pending;  // a page line read during the search, written with the pages
  if (!CopyHeadWithSetup(in, out, setup_for, &pending)) return false;
  char* line = nullptr;
  std::size_t capacity = 0;
  ssize_t length;
  if (first_page > 0) {
    // Only the pages in the range, by the document's page comments; what comes before the first
    // page and from the trailer on is kept.
    int page = 0;
    bool trailer = false;
    const auto emit = [&](const char* data, std::size_t size) {
      const auto starts = [&](const char* prefix) {
        return std::strncmp(data, prefix, std::strlen(prefix)) == 0;
      };
      if (starts("%%Page:")) ++page;
      if (starts("%%Trailer") || starts("%%EOF")) trailer = true;
      if (trailer || page == 0 || (page >= first_page && page <= last_page)) {
        std::fwrite(data, 1, size, out);
      }
    };
    if (!pending.empty()) emit(pending.data(), pending.size());
    while ((length = getline(&line, &capacity, in)) > 0) {
      emit(line, static_cast<std::size_t>(length));
    }
    std::free(line);
    return !std::ferror(in) && std::fflush(out) == 0;
  }
  std::free(line);
  std::fwrite(pending.data(), 1, pending.size(), out);
  char buffer[64 * 1024];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
    if (std::fwrite(buffer, 1, n, out) != n) return false;
  }
  return !std::ferror(in) && std::fflush(out) == 0;
}

}  // namespace vqfilter
