// The job stream: where the PJL header goes (before the job, or inside the job's own PJL
// prologue right before its switch to PostScript), the body pass-through and the closing
// universal exit sequence.
#pragma once

#include <cstdio>
#include <functional>

#include "filter/line-reader.h"

namespace vqfilter {

enum class StreamResult {
  kDone,        // the job was written
  kEmptyInput,  // the job had no bytes; nothing was written
};

// Streams the job from input to out in constant memory. write_header writes the PJL header
// lines where they belong.
StreamResult StreamJob(JobInput& input, std::FILE* out,
                       const std::function<void(std::FILE*)>& write_header);

}  // namespace vqfilter
