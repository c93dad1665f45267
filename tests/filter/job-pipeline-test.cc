// The job pipeline gives the same stream whether the document is a file (its beginning read
// into memory with the setup, the rest read by the core from the file) or a pipe (the whole
// document put aside first), for documents with the setup in every place it can go.
#include "filter/job-pipeline.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "owners/cups-options.h"

namespace vqfilter {
namespace {

struct PipelineCase {
  const char* name;
  std::string document;
  bool setup = true;  // the setup goes in (not into a document that is not PostScript of its own)
};

void PrintTo(const PipelineCase& c, std::ostream* os) {
  *os << c.name;
}

// A prolog longer than the core's input buffer.
std::string LongProlog() {
  std::string prolog = "%%BeginProlog\n";
  while (prolog.size() < 600 * 1024) prolog += "/x { 0 0 moveto } bind def % a long prolog\n";
  return prolog + "%%EndProlog\n";
}

const std::string kPages =
    "%%Page: 1 1\n0 0 595 842 ESPrs\n(one) show showpage\n%%Page: 2 2\n(two) show showpage\n"
    "%%Trailer\n%%EOF\n";

class JobPipelineTest : public testing::TestWithParam<PipelineCase> {
 protected:
  // The stream of the job read from fd.
  std::string Run(int fd) {
    cups_option_t* options = nullptr;
    int count = cupsAddOption("PageSize", "A3", 0, &options);
    count = cupsAddOption("Duplex", "DuplexNoTumble", count, &options);
    const vq::cups::UniqueOptions owned(count, options);
    PipelineJob job;
    job.user = "ann";
    job.title = "report";
    job.num_options = count;
    job.options = options;
    job.ppd_path = VQ_T4410_PPD_PATH;
    job.input_fd = fd;
    job.copies = 2;
    std::FILE* out = std::tmpfile();
    const FilterOutcome outcome = RunJobPipeline(job, out);
    EXPECT_EQ(outcome.ExitStatus(), 0) << outcome.message;
    std::string stream;
    std::rewind(out);
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) stream.append(buffer, n);
    std::fclose(out);
    return stream;
  }
};

TEST_P(JobPipelineTest, FileAndPipeGiveTheSameStream) {
  const std::string& document = GetParam().document;
  std::FILE* file = std::tmpfile();
  std::fwrite(document.data(), 1, document.size(), file);
  std::rewind(file);
  const std::string from_file = Run(fileno(file));
  std::fclose(file);

  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::thread writer([&] {
    for (std::size_t at = 0; at < document.size();) {
      const ssize_t wrote = write(ends[1], document.data() + at, document.size() - at);
      if (wrote <= 0) break;
      at += static_cast<std::size_t>(wrote);
    }
    close(ends[1]);
  });
  const std::string from_pipe = Run(ends[0]);
  writer.join();
  close(ends[0]);

  EXPECT_EQ(from_file, from_pipe);
  EXPECT_EQ(from_file.find("*PageSize A3") != std::string::npos, GetParam().setup);
  EXPECT_EQ(from_file.find("/NumCopies 2") != std::string::npos, GetParam().setup);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, JobPipelineTest,
    testing::Values(
        PipelineCase{"Prolog",
                     "%!PS-Adobe-3.0\n%%Pages: 2\n%%EndComments\n%%BeginProlog\n"
                     "/ESPrs { rectstroke } bind def\n%%EndProlog\n" +
                         kPages},
        PipelineCase{"OwnSetup",
                     "%!PS-Adobe-3.0\n%%EndComments\n%%BeginProlog\n%%EndProlog\n"
                     "%%BeginSetup\n/a 1 def\n%%EndSetup\n" +
                         kPages},
        PipelineCase{"NoProlog", "%!PS-Adobe-3.0\n%%Pages: 2\n%%EndComments\n" + kPages},
        PipelineCase{"CodeAfterComments", "%!PS\n/a 1 def\n" + kPages},
        PipelineCase{"LongProlog", "%!PS-Adobe-3.0\n%%EndComments\n" + LongProlog() + kPages},
        PipelineCase{"HeaderOnly", "%!PS-Adobe-3.0\n%%Title: x\n"},
        PipelineCase{"NotPostScriptOfItsOwn", "\x1b%-12345X@PJL\n%!PS\n" + kPages, false}),
    [](const testing::TestParamInfo<PipelineCase>& c) { return c.param.name; });

}  // namespace
}  // namespace vqfilter
