// The body pass-through over the input buffer.
//
// psgets cuts the body into pieces: a line with its line end, or 1023 bytes of a longer line.
// The corrector looks at one piece at a time, and only a piece holding one of its key words
// whole can change anything. So the buffer is searched for key words; the complete pieces
// before the line of the next one go out untouched, and that line's pieces, up to the one
// holding the word, are read with psgets and corrected, exactly as a line-by-line pass does.
//
// Every place this pass starts from is the start of a piece, or the LF of a CR LF whose CR
// went out in a span; such an LF read as a piece of its own changes nothing, since a piece of
// one LF holds no key word.
#include "filter/body-pass.h"

#include <cstring>

#include "filter/key-word-search.h"
#include "filter/page-frame.h"

namespace vqfilter {
namespace {

// The longest piece of a line that psgets returns.
constexpr std::size_t kPieceSize = kLineBufferSize - 1;

// The position after the last line end (LF or CR) in data[0, size), or 0 when there is none.
std::size_t AfterLastLineEnd(const char* data, std::size_t size) {
  const void* lf = memrchr(data, '\n', size);
  const std::size_t after_lf =
      lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1 : 0;
  const void* cr = memrchr(data + after_lf, '\r', size - after_lf);
  return cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - data) + 1 : after_lf;
}

}  // namespace

void PassBody(JobInput& input, JobOutput& out) {
  PageFrameCorrector frames;
  char line[kLineBufferSize];
  for (;;) {
    const char* data = input.data();
    const std::size_t size = input.available();
    const std::size_t word = FindKeyWord(data, size);

    if (word == size) {
      // No key word: the complete pieces go out as they are. The last, unfinished piece (after
      // the last line end, less the whole pieces of a long line) waits for the bytes that
      // complete it, which may complete a key word in it too; it is shorter than a piece, so
      // that ReadMore has room.
      const std::size_t line_start = AfterLastLineEnd(data, size);
      const std::size_t complete = line_start + (size - line_start) / kPieceSize * kPieceSize;
      out.AddSpan(data, complete);
      input.Consume(complete);
      out.Flush();  // ReadMore moves the buffered bytes
      if (!input.ReadMore()) {
        // The end of the input: no key word in the rest either.
        out.AddSpan(input.data(), input.available());
        input.Consume(input.available());
        break;
      }
      continue;
    }

    // The complete lines before the word's line go out as they are.
    const std::size_t line_start = AfterLastLineEnd(data, word);
    out.AddSpan(data, line_start);
    input.Consume(line_start);
    // psgets reads only when every buffered byte is taken: not before the word's piece and
    // the byte after it are taken, and those lie within a line buffer's size of the word.
    if (size - word < kLineBufferSize) out.Flush();
    std::size_t taken = 0;
    while (taken <= word - line_start) {
      std::size_t count = sizeof line;
      if (psgets(line, &count, input) == nullptr) break;
      taken += count;
      frames.Process(line, sizeof line, count);
      out.AddCopy(line, count);
    }
  }
  out.Flush();
}

}  // namespace vqfilter
