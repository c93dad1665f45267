// The job body's pass-through: the bytes of the job after its first line (or after its own
// PJL prologue) go out as they came, but for the page-frame lines the corrector rewrites.
#pragma once

#include "filter/job-output.h"
#include "filter/line-reader.h"

namespace vqfilter {

// Passes the rest of input to out, in constant memory, correcting page frames on the way.
// The result is byte for byte that of reading the body line by line with psgets and handing
// each line to one PageFrameCorrector, but only the lines that hold the corrector's key words
// are read that way: the rest goes from the input buffer straight to the output. out is
// flushed on return. Reading stops at the end of input or at a read error (input.error()).
void PassBody(JobInput& input, JobOutput& out);

}  // namespace vqfilter
