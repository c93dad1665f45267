// VQFilter: the CUPS filter of the T4410. Reads a PostScript job, writes the printer's byte
// stream (PJL job header, the PostScript with corrected page frames, closing sequence).
#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "filter/filter-job.h"
#include "owners/cups-options.h"
#include "owners/unique-fd.h"

namespace {

char output_buffer[256 * 1024];

}  // namespace

int main(int argc, char* argv[]) {
  // A closed output must be an ignored write error, not a kill.
  std::signal(SIGPIPE, SIG_IGN);

  if (argc < 6 || argc > 7) {
    std::fputs("ERROR: VQFilter job-id user title copies options [file]\n", stderr);
    return 1;
  }

  // The job file is closed on every way out; standard input never is.
  vq::UniqueFd job_file;
  if (argc == 7) {
    job_file.reset(open(argv[6], O_RDONLY | O_CLOEXEC));
    if (!job_file) {
      std::perror("ERROR: unable to open print file.");
      return 1;
    }
  }
  const int input_fd = job_file ? job_file.get() : STDIN_FILENO;
  const vq::cups::UniqueOptions options = vq::cups::UniqueOptions::Parse(argv[5]);

  std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
  vqfilter::FilterJob job;
  job.user = argv[2];
  job.title = argv[3];
  job.num_options = options.count();
  job.options = options.options();
  job.ppd_path = std::getenv("PPD");
  job.input_fd = input_fd;
  if (argc == 7) job.input_name = argv[6];
  const vqfilter::FilterOutcome outcome = vqfilter::RunFilterJob(job, stdout);
  if (!outcome.message.empty()) std::fprintf(stderr, "ERROR: %s\n", outcome.message.c_str());
  return outcome.ExitStatus();
}
