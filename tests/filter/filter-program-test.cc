// Whole-program tests: the built VQFilter run on small job files, output compared byte for byte.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/file-text.h"
#include "tests/support/run-program.h"
#include "tests/support/temp-folder.h"

namespace {

using vq::testsupport::ProgramRun;

class FilterProgram : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok()) << folder_.error();
    dir_ = folder_.str();
  }

  std::string WriteJob(const std::string& data) {
    const std::string path = dir_ + "/job.ps";
    EXPECT_TRUE(vq::testsupport::WriteFile(path, data)) << path;
    return path;
  }

  // Runs VQFilter with args (after the program name), the PPD named by ppd (unset when null)
  // and stdin_data on standard input.
  ProgramRun Filter(const std::vector<std::string>& args, const char* ppd = FILTER_TEST_PPD,
                    const std::string& stdin_data = "") {
    vq::testsupport::RunOptions options = FilterOptions(ppd);
    options.stdin_text = stdin_data;
    return Run(args, options);
  }

  // Runs VQFilter with args and the PPD named by ppd (unset when null), reading standard
  // input from the descriptor in.
  ProgramRun FilterFrom(int in, const std::vector<std::string>& args,
                        const char* ppd = FILTER_TEST_PPD) {
    vq::testsupport::RunOptions options = FilterOptions(ppd);
    options.stdin_fd = in;
    return Run(args, options);
  }

  ProgramRun FilterJob(const std::string& job, const std::string& options = "") {
    return Filter({"1", "alice", "", "1", options, WriteJob(job)});
  }

  vq::testsupport::TempFolder folder_{"vqfilter-test"};
  std::string dir_;

 private:
  // The built VQFilter, named VQFilter on its command line, with PPD set to ppd or unset.
  static vq::testsupport::RunOptions FilterOptions(const char* ppd) {
    vq::testsupport::RunOptions options;
    options.program = VQFILTER_PATH;
    if (ppd) {
      options.environment = {{"PPD", ppd}};
    } else {
      options.unset_environment = {"PPD"};
    }
    return options;
  }
  static ProgramRun Run(const std::vector<std::string>& args,
                        const vq::testsupport::RunOptions& options) {
    std::vector<std::string> argv = {"VQFilter"};
    argv.insert(argv.end(), args.begin(), args.end());
    return vq::testsupport::RunProgram(argv, options);
  }
};

const std::string kUELPJL = "\x1b%-12345X@PJL\n";
// The header for user alice and no options, in two parts around the job-name line. The test
// PPD's default print mode, Normal, stands in for the print mode the job leaves out.
const std::string kHeaderStart =
    "@PJL COMMENT \"HEADER ORVANE T4410/T3310 PS\"\n"
    "@PJL COMMENT \"Driver version : 2.2.0\"\n"
    "@PJL SET STRINGCODESET = UTF8\n";
const std::string kHeaderRest =
    "@PJL SET USERNAME = \"alice\"\n"
    "@PJL SET VQCOETYPE = 2\n"
    "@PJL SET HOLD = OFF\n"
    "@PJL SET COLORCONFIG = \"DEVICE\"\n"
    "@PJL SET SCREEN1 = DOT1\n"
    "@PJL SET SCREEN2 = DOT1\n";
const std::string kHeader = kHeaderStart + kHeaderRest;
const std::string kEnter = "@PJL ENTER LANGUAGE = POSTSCRIPT\n";
const std::string kUEL = "\x1b%-12345X";

TEST_F(FilterProgram, PlainJobGetsHeaderAndClosingSequence) {
  const std::string body =
      "%!PS-Adobe-3.0\n"
      "% x y w h ESPrs - Stroke a rectangle.\n"
      "/ESPrs { rectstroke } bind def\n"
      "0 0 100 200 ESPrs\n"
      "10 20 translate 0.5 0.5 scale\n"
      "0 0 100 200 ESPrs\n"
      "@PJL\n"
      "showpage\n";
  const ProgramRun run = FilterJob(body);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, kUELPJL + kHeader + kEnter +
                         "%!PS-Adobe-3.0\n"
                         "% x y w h ESPrs - Stroke a rectangle.\n"
                         "/ESPrs { rectstroke } bind def\n"
                         "1.00 1.00 98.00 198.00 ESPrs\r\n"
                         "10 20 translate 0.5 0.5 scale\n"
                         "2.00 2.00 96.00 196.00 ESPrs\r\n"
                         "@PJL\n"  // a bare @PJL line in the body is copied
                         "showpage\n" +
                         kUEL);
}

TEST_F(FilterProgram, BarePJLFirstLineIsDropped) {
  EXPECT_EQ(FilterJob("@PJL\n%!PS\n").out, kUELPJL + kHeader + kEnter + "%!PS\n" + kUEL);
  EXPECT_EQ(FilterJob("@PJL\r\n%!PS\n").out, kUELPJL + kHeader + kEnter + "@PJL\r\n%!PS\n" + kUEL);
}

TEST_F(FilterProgram, JobWithItsOwnPrologueGetsHeaderBeforeItsLanguageSwitch) {
  const std::string job =
      "\x1b%-12345X@PJL JOB\r\n"
      "@PJL\n"
      "@PJL JOB NAME = \"old\"\r\n"
      "@PJL SET RESOLUTION = 600\r\n"
      "@PJL\r\n"
      "@PJL ENTER LANGUAGE = POSTSCRIPT\r\n"
      "0 0 10 10 ESPrs\n"
      "@PJL\n"
      "\x1b%-12345X@PJL EOJ\r\n";
  const ProgramRun run = FilterJob(job);
  EXPECT_EQ(run.out, kUELPJL +
                         "@PJL SET RESOLUTION = 600\r\n"
                         "@PJL\r\n" +
                         kHeader +
                         "@PJL ENTER LANGUAGE = POSTSCRIPT\r\n"
                         "1.00 1.00 8.00 8.00 ESPrs\r\n"
                         "@PJL\n"
                         "\x1b%-12345X@PJL EOJ\r\n");
}

TEST_F(FilterProgram, PrologueWithoutLanguageSwitchGetsNoHeader) {
  EXPECT_EQ(FilterJob("\x1b%-12345X@PJL\n@PJL SET A = 1\n@PJL\n").out,
            kUELPJL + "@PJL SET A = 1\n");
}

TEST_F(FilterProgram, LongLinesAndBinaryBytesPassUnchanged) {
  std::string binary;
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
  const std::string body = "%!PS\n" + std::string(3000, 'x') + "\n" + binary + binary + "\n";
  const ProgramRun run = FilterJob(body);
  EXPECT_EQ(run.out, kUELPJL + kHeader + kEnter + body + kUEL);
}

TEST_F(FilterProgram, ReadsStandardInputWithSixArguments) {
  const ProgramRun run =
      Filter({"1", "alice", "", "1", "ColorConfig=None"}, FILTER_TEST_PPD, "%!PS\n");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_NE(run.out.find("@PJL SET COLORCONFIG = \"OFF\"\n"), std::string::npos);
  EXPECT_EQ(run.out.substr(run.out.size() - 14), "%!PS\n" + kUEL);
}

TEST_F(FilterProgram, ForgedTitleGivesOnlyTheHeaderLinesTheOptionsCallFor) {
  const ProgramRun run =
      Filter({"1", "alice", "x\"\n@PJL SET VQUSERNAME = \"boss", "1", "", WriteJob("%!PS\n")});
  EXPECT_EQ(run.out, kUELPJL + kHeaderStart +
                         "@PJL SET JOBNAME = \"x'@PJL SET VQUSERNAME = 'boss\"\n" + kHeaderRest +
                         kEnter + "%!PS\n" + kUEL);
}

// A read error after part of the job was read: the bytes before it have passed (the stream
// cannot take them back), but the job is not closed as complete and the filter fails.
struct HalfwayCase {
  const char* name;
  std::string before_error;  // the bytes that arrive before the error
  std::string passed;        // what the filter writes of them
};

void PrintTo(const HalfwayCase& c, std::ostream* os) {
  *os << c.name;
}

class FilterReadError : public FilterProgram, public testing::WithParamInterface<HalfwayCase> {};

TEST_P(FilterReadError, StopsTheJobAndFails) {
  const HalfwayCase& c = GetParam();
  // A stream socket whose peer closes with data of its own unread: the reader gets the bytes
  // already sent and then ECONNRESET, a read error in the middle of the job.
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
  ASSERT_EQ(write(ends[1], c.before_error.data(), c.before_error.size()),
            static_cast<ssize_t>(c.before_error.size()));
  ASSERT_EQ(write(ends[0], "x", 1), 1);
  close(ends[1]);
  const ProgramRun run = FilterFrom(ends[0], {"1", "alice", "", "1", ""});
  close(ends[0]);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.err, "ERROR: unable to read print file (standard input): " +
                         std::string(std::strerror(ECONNRESET)) + "\n");
  EXPECT_EQ(run.out, c.passed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FilterReadError,
    testing::Values(HalfwayCase{"InTheBody",
                                "%!PS\n" + std::string(5000, 'x') + "\n0 0 10 10 ESPrs\n",
                                kUELPJL + kHeader + kEnter + "%!PS\n" + std::string(5000, 'x') +
                                    "\n1.00 1.00 8.00 8.00 ESPrs\r\n"},
                    // Cut before the prologue's switch to PostScript: the header never comes.
                    HalfwayCase{"InThePrologue", "\x1b%-12345X@PJL\n@PJL SET A = 1\n",
                                kUELPJL + "@PJL SET A = 1\n"},
                    HalfwayCase{"AtTheStart", "", ""}),
    [](const testing::TestParamInfo<HalfwayCase>& param) { return param.param.name; });

// What the job file argument names.
enum class JobFile { kEmpty, kMissing, kDirectory };

struct FailureCase {
  const char* name;
  int arg_count;  // arguments after the program name
  const char* ppd;
  JobFile job;
  std::string stderr_start;  // "{job}" stands for the job file's path
  int status;
};

// Names the case in test output.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class FilterFailure : public FilterProgram, public testing::WithParamInterface<FailureCase> {};

TEST_P(FilterFailure, ReportsAndWritesNothing) {
  const FailureCase& c = GetParam();
  std::vector<std::string> args{"1", "alice", "title", "1", ""};
  const std::string job = c.job == JobFile::kEmpty     ? WriteJob("")
                          : c.job == JobFile::kMissing ? dir_ + "/missing.ps"
                                                       : dir_;
  args.push_back(job);
  args.resize(static_cast<std::size_t>(c.arg_count));
  std::string expected = c.stderr_start;
  if (const std::size_t at = expected.find("{job}"); at != std::string::npos) {
    expected.replace(at, 5, job);
  }
  const ProgramRun run = Filter(args, c.ppd);
  EXPECT_EQ(run.exit_status, c.status);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.substr(0, expected.size()), expected) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FilterFailure,
    testing::Values(
        FailureCase{"FiveArguments", 4, FILTER_TEST_PPD, JobFile::kEmpty,
                    "ERROR: VQFilter job-id user title copies options [file]\n", 1},
        FailureCase{"EightArguments", 7, FILTER_TEST_PPD, JobFile::kEmpty,
                    "ERROR: VQFilter job-id user title copies options [file]\n", 1},
        FailureCase{"UnreadableJob", 6, FILTER_TEST_PPD, JobFile::kMissing,
                    "ERROR: unable to open print file.: No such file or directory\n", 1},
        FailureCase{"MissingPPD", 6, "/nonexistent.ppd", JobFile::kEmpty,
                    "ERROR: ppeOpenFile(/nonexistent.ppd)\n", 0},
        FailureCase{"UnsetPPD", 6, nullptr, JobFile::kEmpty, "ERROR: ppeOpenFile()\n", 0},
        FailureCase{"EmptyJob", 6, FILTER_TEST_PPD, JobFile::kEmpty, "ERROR: Empty print file!\n",
                    0},
        // A job file that opens but cannot be read is a failed job, not an empty one.
        FailureCase{"JobIsAFolder", 6, FILTER_TEST_PPD, JobFile::kDirectory,
                    "ERROR: unable to read print file {job}: Is a directory\n", 1}),
    [](const testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

// A credential option under another letter case than its own stops the job with one line that
// names it, never its value.
struct MiscasedCase {
  const char* options;
  const char* given;
  const char* exact;
};

void PrintTo(const MiscasedCase& c, std::ostream* os) {
  *os << c.given;
}

class FilterMiscasedCredential : public FilterProgram,
                                 public testing::WithParamInterface<MiscasedCase> {};

TEST_P(FilterMiscasedCredential, StopsTheJobNamingTheOption) {
  const MiscasedCase& c = GetParam();
  const ProgramRun run = FilterJob("%!PS\n", c.options);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, std::string("ERROR: the job option ") + c.given +
                         " is a credential option in another letter case; it is taken only as " +
                         c.exact + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, FilterMiscasedCredential,
    testing::Values(
        MiscasedCase{"JOB-PASSWORD=5432", "JOB-PASSWORD", "job-password"},
        MiscasedCase{"Job-Account-Id=SALES7", "Job-Account-Id", "job-account-id"},
        MiscasedCase{"job-accounting-USER-id=bob", "job-accounting-USER-id",
                     "job-accounting-user-id"},
        MiscasedCase{"job-password=1 Job-Password-Encryption=none", "Job-Password-Encryption",
                     "job-password-encryption"},
        MiscasedCase{"ORVANE.PRINTERS.T4410.SECUREKEY=00112233", "ORVANE.PRINTERS.T4410.SECUREKEY",
                     "orvane.printers.T4410.secureKey"},
        MiscasedCase{"orvane.printers.t4410.sectionName=53", "orvane.printers.t4410.sectionName",
                     "orvane.printers.T4410.sectionName"},
        MiscasedCase{"orvane.printers.T4410.SectionKey=00", "orvane.printers.T4410.SectionKey",
                     "orvane.printers.T4410.sectionKey"},
        MiscasedCase{"orvane.printers.T4410.usertype=private", "orvane.printers.T4410.usertype",
                     "orvane.printers.T4410.userType"},
        MiscasedCase{"orvane.printers.T4410.USERNAME=61", "orvane.printers.T4410.USERNAME",
                     "orvane.printers.T4410.userName"},
        MiscasedCase{"orvane.printers.T4410.userkey=00", "orvane.printers.T4410.userkey",
                     "orvane.printers.T4410.userKey"}),
    [](const testing::TestParamInfo<MiscasedCase>& param) {
      std::string name;
      for (const char* p = param.param.given; *p; ++p) name += std::isalnum(*p) ? *p : '_';
      return name + "_" + std::to_string(param.index);
    });

// The encryption's value is the submitter's and reaches every user as the printer's message: the
// refusal names the attribute and the rule only.
TEST_F(FilterProgram, RefusedEncryptionIsNotRepeated) {
  const ProgramRun run =
      FilterJob("%!PS\n", "job-password=1 job-password-encryption='md5\nSECRET-ECHO'");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.find("SECRET-ECHO"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("job-password-encryption is not none"), std::string::npos) << run.err;
}

// A job held with secure print on and no job key the printer could hold it behind is stopped
// with one line that says why (never the value), rather than held for anyone at the panel; with
// a usable key, or with secure print off, it prints.
TEST_F(FilterProgram, SecurePrintWithoutAUsableKeyStopsTheJob) {
  const std::string held = "PrintModeT4410=Hold VQSecurePrintT4410=True ";
  const std::string key = " orvane.printers.T4410.secureKey=";
  struct Case {
    std::string options;
    const char* why;  // empty: printed
  };
  const std::vector<Case> cases = {
      {held, "is missing"},
      {held + key + "''", "is empty"},
      {held + key + "4G10", "is not hex text"},
      {held + key + "abcd", "is not hex text"},
      {held + key + "ABC", "is not hex text"},
      {held + key + std::string(258, 'A'), "is longer than 128 bytes"},
      {held + key + std::string(256, 'A'), ""},
      {"PrintModeT4410=Hold VQSecurePrintT4410=False", ""},
      {"PrintModeT4410=HoldPrint VQSecurePrintT4410=True", ""},
  };
  for (const Case& c : cases) {
    const ProgramRun run = FilterJob("%!PS\nshowpage\n", c.options);
    if (*c.why == '\0') {
      EXPECT_EQ(run.exit_status, 0) << c.options << run.err;
      EXPECT_NE(run.out.find("@PJL SET HOLD = "), std::string::npos) << c.options;
      continue;
    }
    EXPECT_EQ(run.exit_status, 1) << c.options;
    EXPECT_EQ(run.out, "") << c.options;
    EXPECT_EQ(run.err, std::string("ERROR: secure print is on but the job key "
                                   "(orvane.printers.T4410.secureKey) ") +
                           c.why +
                           "; the job is not printed, so that nobody can release it at the "
                           "printer\n")
        << c.options;
  }
}

}  // namespace
