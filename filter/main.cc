// VQFilter: the CUPS filter of the T4410. Reads a PostScript job, writes the printer's byte
// stream (PJL job header, the PostScript with corrected page frames, closing sequence).
#include <cups/cups.h>
#include <cups/ppd.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "filter/credential-names.h"
#include "filter/job-stream.h"
#include "filter/pjl-header.h"
#include "filter/queue-defaults.h"
#include "filter/standard-attributes.h"
#include "owners/cups-owners.h"
#include "owners/unique-fd.h"

namespace {

using vqfilter::JobIdentity;

// The job's parsed options, freed on every way out.
class JobOptions {
 public:
  explicit JobOptions(const char* text) : count_(cupsParseOptions(text, 0, &options_)) {}
  ~JobOptions() { cupsFreeOptions(count_, options_); }
  JobOptions(const JobOptions&) = delete;
  JobOptions& operator=(const JobOptions&) = delete;

  int count() const { return count_; }
  cups_option_t* options() const { return options_; }

 private:
  cups_option_t* options_ = nullptr;
  int count_;
};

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
  const JobOptions options(argv[5]);
  // The scheduler hides a credential from other users only under its exact name; one sent under
  // another letter case has been shown to them, so it is not used.
  const vqfilter::MiscasedName miscased =
      vqfilter::CredentialNameInAnotherCase(options.count(), options.options());
  if (miscased.given != nullptr) {
    std::fprintf(stderr,
                 "ERROR: the job option %s is a credential option in another letter case; it is "
                 "taken only as %s\n",
                 miscased.given, miscased.exact);
    return 1;
  }

  // An unset PPD is a PPD that cannot be opened; its name in the message is then empty.
  const char* ppd_path = std::getenv("PPD");
  const vq::cups::UniquePpdFile ppd(ppd_path ? ppdOpenFile(ppd_path) : nullptr);
  if (!ppd) {
    std::fprintf(stderr, "ERROR: ppeOpenFile(%s)\n", ppd_path ? ppd_path : "");
    return 0;
  }
  ppdMarkDefaults(ppd.get());
  cupsMarkOptions(ppd.get(), options.count(), options.options());
  vqfilter::HeaderOptions header_options =
      vqfilter::WithQueueDefaults(options.count(), options.options(), ppd.get());
  // A job meant to be held, charged or authenticated that cannot be is not printed at all.
  if (std::string error; !vqfilter::ApplyStandardAttributes(header_options, error)) {
    if (!error.empty()) std::fprintf(stderr, "ERROR: %s\n", error.c_str());
    return 1;
  }

  std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
  const JobIdentity job{argv[2], argv[3]};
  vqfilter::JobInput input(input_fd);
  const vqfilter::StreamResult result = vqfilter::StreamJob(input, stdout, [&](std::FILE* out) {
    vqfilter::WritePJLHeader(header_options.count(), header_options.options(), job, out);
  });
  std::fflush(stdout);
  if (result == vqfilter::StreamResult::kReadError) {
    // The job is incomplete: a failed filter makes CUPS stop the job instead of finishing it.
    std::fprintf(stderr, "ERROR: unable to read print file %s: %s\n",
                 argc == 7 ? argv[6] : "(standard input)", std::strerror(input.error()));
    return 1;
  }
  if (result == vqfilter::StreamResult::kEmptyInput) {
    std::fputs("ERROR: Empty print file!\n", stderr);
  }
  return 0;
}
