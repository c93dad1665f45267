// The driver's description of one printer for PAPPL, made from the PPD and the printer's
// installed units: media, sources, types, sides, bins, colour modes, resolutions, finishings and
// the vendor attributes with their supported and default values.
#pragma once

#include <pappl/pappl.h>

#include "printer-app/ppd-mapping.h"
#include "printer-app/printer-profile.h"

namespace vqapp {

// Fills data (output; the callbacks and extension are left to the caller) and makes attrs
// (output, the vendor attributes' -supported and -default values, for PAPPL to own). Strings in
// data point into mapping and its model, which must outlive the printer.
void FillDriverData(const PpdMapping& mapping, pappl_pr_driver_data_t* data, ipp_t** attrs);

}  // namespace vqapp
