// The options the PJL header is built from: the job's own, completed with the queue's choices
// for the header options the job leaves out.
#pragma once

#include <cups/cups.h>
#include <cups/ppd.h>

#include "owners/cups-options.h"

namespace vqfilter {

// A list of job options, freed with the object.
using HeaderOptions = vq::cups::UniqueOptions;

// The job's options, plus the marked choice of ppd for every header option that is a main
// keyword of the PPD (print mode, hold location, secure print, account track, authentication,
// colour configuration, both screens) and that the job does not name. A job's own option is kept
// as it is, so it decides the header exactly as before; the Security pane's names and keys are
// never taken from the PPD. ppd must have been marked (ppdMarkDefaults, then cupsMarkOptions with
// the job's options); without a PPD the job's options are returned alone.
HeaderOptions WithQueueDefaults(int num_options, cups_option_t* options, ppd_file_t* ppd);

}  // namespace vqfilter
