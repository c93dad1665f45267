// The driver's description of one printer for PAPPL, made from the PPD and the printer's
// installed units: media, sources, types, sides, bins, colour modes, resolutions, finishings and
// the vendor attributes with their supported and default values.
#pragma once

#include <pappl/pappl.h>

#include "printer-app/ppd-model.h"
#include "printer-app/printer-profile.h"

namespace vqapp {

// Fills data (output; the callbacks and extension are left to the caller) and makes attrs
// (output, the vendor attributes' -supported and -default values, for PAPPL to own). Strings in
// data point into model, which must outlive the printer.
void FillDriverData(const PpdModel& model, const InstalledUnits& units,
                    pappl_pr_driver_data_t* data, ipp_t** attrs);

// The IPP name of the print mode option and its held choices: without a hard disk there is no
// held print and no job-password.
bool HasHardDisk(const InstalledUnits& units);

}  // namespace vqapp
