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
  kReadError,   // reading failed (input.error() says why); the job stopped there, unclosed
};

// Streams the job from input to out in constant memory. write_header writes the PJL header
// lines where they belong. The body goes to out's file descriptor directly (out is flushed
// before it), so out must be a stream on a file descriptor. A read error stops the stream where it
// happened: the bytes read before it have been passed on, but no header or closing sequence
// follows, so that the printer is not handed a truncated job that looks complete.
StreamResult StreamJob(JobInput& input, std::FILE* out,
                       const std::function<void(std::FILE*)>& write_header);

}  // namespace vqfilter
