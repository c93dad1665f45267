// Header placement and body pass-through of one job.
#include "filter/job-stream.h"

#include <cstring>

#include "filter/body-pass.h"
#include "filter/job-output.h"
#include "filter/pjl-constants.h"

namespace vqfilter {
namespace {

bool StartsWith(const char* line, std::size_t count, const char* prefix) {
  const std::size_t length = std::strlen(prefix);
  return count >= length && std::memcmp(line, prefix, length) == 0;
}

bool IsBarePJLLine(const char* line, std::size_t count) {
  return StartsWith(line, count, kBarePJLLine);
}

void WriteLine(const char* line, std::size_t count, std::FILE* out) {
  fwrite_unlocked(line, 1, count, out);  // write errors are ignored, as for any filter
}

// Copies the rest of the job, correcting page frames on the way: straight from the input
// buffer to out's file descriptor, after what stdio holds of out.
void CopyBody(JobInput& input, std::FILE* out) {
  std::fflush(out);
  JobOutput body(fileno(out));
  PassBody(input, body);
}

// Copies the job's own PJL prologue up to and including its switch to PostScript, with the
// header right before that switch. Returns when the switch was copied or the input ended.
void PassPJLPrologue(JobInput& input, char* line, std::FILE* out,
                     const std::function<void(std::FILE*)>& write_header) {
  std::size_t count = kLineBufferSize;
  while (!input.AtEnd() && psgets(line, &count, input) != nullptr) {
    if (!StartsWith(line, count, kPJLJobName)) {
      const bool enters_postscript =
          memmem(line, count, kPJLEnterPostScript, std::strlen(kPJLEnterPostScript)) != nullptr;
      if (enters_postscript) write_header(out);
      if (!IsBarePJLLine(line, count)) WriteLine(line, count, out);
      if (enters_postscript) return;
    }
    count = kLineBufferSize;
  }
}

}  // namespace

StreamResult StreamJob(JobInput& input, std::FILE* out,
                       const std::function<void(std::FILE*)>& write_header) {
  char line[kLineBufferSize];
  std::size_t count = kLineBufferSize;
  if (psgets(line, &count, input) == nullptr) {
    return input.error() != 0 ? StreamResult::kReadError : StreamResult::kEmptyInput;
  }

  const bool has_prologue = StartsWith(line, count, kUELPJL);
  std::fprintf(out, "%s\n", kUELPJL);

  if (has_prologue) {
    // Whatever followed "@PJL" on the first line is dropped.
    PassPJLPrologue(input, line, out, write_header);
    CopyBody(input, out);
  } else {
    write_header(out);
    std::fprintf(out, "%s\n", kPJLEnterPostScript);
    if (!IsBarePJLLine(line, count)) WriteLine(line, count, out);
    CopyBody(input, out);
    if (input.error() != 0) return StreamResult::kReadError;
    std::fputs(kUEL, out);
  }
  return input.error() != 0 ? StreamResult::kReadError : StreamResult::kDone;
}

}  // namespace vqfilter
