// Completes a job's options with the queue's choices for the header's PPD options.
#include "filter/queue-defaults.h"

#include "filter/pjl-header.h"

namespace vqfilter {

HeaderOptions WithQueueDefaults(int num_options, cups_option_t* options, ppd_file_t* ppd) {
  HeaderOptions all;
  for (int i = 0; i < num_options; ++i) all.Add(options[i].name, options[i].value);
  if (ppd == nullptr) return all;

  // Under CUPS a job carries only the options its submitter chose; the rest stand at the
  // queue's defaults, which the scheduler keeps as the defaults of the queue's PPD. The PostScript
  // setup that CUPS writes into the job follows those defaults, so the header must say the same.
  static constexpr const char* kPPDKeywords[] = {
      kOptPrintMode,      kOptHoldLocation, kOptSecurePrint, kOptSectionManagement,
      kOptAuthentication, kOptColorConfig,  kOptTextScreen,  kOptImageScreen};
  for (const char* keyword : kPPDKeywords) {
    if (cupsGetOption(keyword, num_options, options) != nullptr) {
      continue;
    }
    if (const ppd_choice_t* marked = ppdFindMarkedChoice(ppd, keyword)) {
      all.Add(keyword, marked->choice);
    }
  }
  return all;
}

}  // namespace vqfilter
