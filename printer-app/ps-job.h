// A job's PostScript to the printer through the filter's core: the job's IPP choices as the PPD's
// options, the setup code and copies in the PostScript, the PJL header from the options and the
// job's secrets, the closing sequence.
#pragma once

#include <pappl/pappl.h>

#include <string>
#include <vector>

namespace vqapp {

struct AppContext;

// The job options the filter's core is given for job (output, name=value pairs), or false with
// the reason in error: the PPD options of its IPP choices, checked against what the printer
// offers and the PPD's constraints, and its standard security attributes.
bool JobFilterOptions(AppContext& context, pappl_job_t* job, const pappl_pr_options_t& options,
                      std::vector<std::pair<std::string, std::string>>& out, std::string& error);

// Prints the PostScript read from input_fd to device. false when the job was refused or failed
// (the job's message says why).
bool PrintPostScript(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                     int input_fd);

// PAPPL's print callback for jobs in the driver's own format, PostScript.
bool PrintPostScriptJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);

}  // namespace vqapp
