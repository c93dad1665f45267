// The check that a job asking for secure print carries a job key the printer can hold it
// behind: without one, the job would wait at the printer releasable by anyone at its panel.
#pragma once

#include <cups/cups.h>

#include <string>

namespace vqfilter {

// Empty when the options (the job's, completed with the queue's choices) do not hold the job
// with secure print on (print mode Hold, VQSecurePrintT4410 true), or do with a usable job key:
// upper-case hex text of 1 to 128 bytes, as the Security pane writes the key's envelope.
// Otherwise why the key is not usable, naming the option and never its value.
std::string SecureKeyProblem(int num_options, cups_option_t* options);

}  // namespace vqfilter
