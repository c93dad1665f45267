// The program runner: outputs larger than a pipe's buffer on both streams at once, standard
// input larger than one too, arguments passed without a shell, the environment, exit statuses
// and signals, and programs that cannot be run.
#include "tests/support/run-program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/file-text.h"
#include "tests/support/temp-folder.h"

namespace vq::testsupport {
namespace {

// 1 << 20 is 1,048,576 bytes, sixteen times 64 KiB.
constexpr std::size_t kLarge = 1 << 20;  // far more than a pipe holds (64 KiB by default)

// A shell running script, with the extra words as $1, $2, ...
std::vector<std::string> Shell(const std::string& script, std::vector<std::string> words = {}) {
  // With -c, the word after the script becomes $0. The extra "sh" fills that place; without it the
  // first of words would be $0 and $1 would be the second.
  std::vector<std::string> argv = {"/bin/sh", "-c", script, "sh"};
  argv.insert(argv.end(), words.begin(), words.end());
  return argv;
}

// The line of /proc/self/status that starts with name, for the process that reads it.
std::string StatusLine(const std::string& status, const std::string& name) {
  // The newline and the colon pin the match to a whole field name at the start of a line, so the
  // very first line is not found. The result keeps its closing newline.
  const std::size_t at = status.find("\n" + name + ":");
  return at == std::string::npos ? "" : status.substr(at + 1, status.find('\n', at + 1) - at);
}

TEST(RunProgram, BothOutputsLargerThanAPipeAreReadWhole) {
  // Standard error fills first while nothing is written to standard output: a runner that read
  // standard output to its end first would wait for ever.
  const ProgramRun run =
      RunProgram(Shell("head -c $1 /dev/zero | tr '\\0' e >&2; head -c $1 /dev/zero | tr '\\0' o; "
                       "head -c $1 /dev/zero | tr '\\0' E >&2",
                       {std::to_string(kLarge)}));
  ASSERT_TRUE(run.exited()) << run.error;
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_TRUE(run.out == std::string(kLarge, 'o')) << run.out.size();  // no megabytes printed
  // Lower-case and upper-case letters tell the two bursts on standard error apart, so a lost or
  // swapped burst fails the comparison.
  EXPECT_TRUE(run.err == std::string(kLarge, 'e') + std::string(kLarge, 'E')) << run.err.size();
}

TEST(RunProgram, StandardInputLargerThanAPipeIsWrittenWhileTheOutputIsRead) {
  RunOptions options;
  for (std::size_t i = 0; options.stdin_text.size() < 3 * kLarge; ++i) {
    // Counting lines make a lost, repeated or moved piece visible, which one repeated character
    // would not. The text passes 3 MiB, so cat fills its output pipe and stops reading unless the
    // runner drains it meanwhile.
    options.stdin_text += std::to_string(i) + '\n';
  }
  const ProgramRun run = RunProgram({"cat"}, options);
  ASSERT_TRUE(run.exited()) << run.error;
  EXPECT_EQ(run.out.size(), options.stdin_text.size());
  EXPECT_TRUE(run.out == options.stdin_text);
}

TEST(RunProgram, AProgramThatLeavesItsInputUnreadEndsTheRunNormally) {
  // Writing into a pipe nobody reads raises SIGPIPE, which must not end this process.
  RunOptions options;
  // More than the pipe holds, so the runner cannot have finished writing before the shell closes
  // its input.
  options.stdin_text = std::string(kLarge, 'x');
  const ProgramRun run = RunProgram(Shell("exec 0<&-; echo closed"), options);
  ASSERT_TRUE(run.exited()) << run.error;
  EXPECT_EQ(run.out, "closed\n");
}

TEST(RunProgram, TheProgramStartsWithThisProcesssSignalMask) {
  // SIGPIPE is blocked here only while the runner writes; the program must not inherit that.
  const std::optional<std::string> own = ReadFile("/proc/self/status");
  ASSERT_TRUE(own);
  const ProgramRun run = RunProgram({"cat", "/proc/self/status"});
  ASSERT_TRUE(run.exited()) << run.error;
  EXPECT_EQ(StatusLine(run.out, "SigBlk"), StatusLine(*own, "SigBlk"));
  // Two missing lines would compare equal above, so this checks that the line was found at all.
  EXPECT_NE(StatusLine(run.out, "SigBlk"), "");
}

TEST(RunProgram, ArgumentsReachTheProgramWithoutAShell) {
  const std::vector<std::string> words = {"two words", "$HOME", "'quoted'", "*", "a;b", ""};
  // printf repeats its format for the arguments left over, giving one bracketed line per word; the
  // empty word shows as []. A shell would have expanded $HOME and *, and split at the semicolon.
  std::vector<std::string> argv = {"printf", "[%s]\\n"};
  argv.insert(argv.end(), words.begin(), words.end());
  const ProgramRun run = RunProgram(argv);
  ASSERT_TRUE(run.exited()) << run.error;
  EXPECT_EQ(run.out, "[two words]\n[$HOME]\n['quoted']\n[*]\n[a;b]\n[]\n");
  EXPECT_EQ(run.err, "");
}

TEST(RunProgram, TheProgramMayBeNamedApartFromItsFirstArgument) {
  RunOptions options;
  options.program = "/bin/sh";
  // With -c and no further words, sh reports its own first argument as $0, so the echo shows what
  // was passed as argv[0] while options.program chose the file to run.
  const ProgramRun run = RunProgram({"shown-name", "-c", "echo \"$0\""}, options);
  ASSERT_TRUE(run.exited()) << run.error;
  EXPECT_EQ(run.out, "shown-name\n");
}

TEST(RunProgram, EnvironmentVariablesAreAddedReplacedAndRemoved) {
  setenv("VQ_SUPPORT_KEPT", "kept", 1);
  setenv("VQ_SUPPORT_REPLACED", "old", 1);
  setenv("VQ_SUPPORT_REMOVED", "gone", 1);
  RunOptions options;
  options.environment = {{"VQ_SUPPORT_REPLACED", "new"}, {"VQ_SUPPORT_ADDED", "a=b c"}};
  // The second name is not set anywhere in this test, so removing an absent variable must do no
  // harm.
  options.unset_environment = {"VQ_SUPPORT_REMOVED", "VQ_SUPPORT_NEVER_SET"};
  const ProgramRun run = RunProgram({"env"}, options);
  // Cleaned up before the ASSERT, which would return early and leave the variables set for later
  // tests.
  unsetenv("VQ_SUPPORT_KEPT");
  unsetenv("VQ_SUPPORT_REPLACED");
  unsetenv("VQ_SUPPORT_REMOVED");
  ASSERT_TRUE(run.exited()) << run.error;
  std::string ours;
  for (std::size_t at = 0; at < run.out.size();) {
    const std::size_t end = run.out.find('\n', at);
    const std::string line = run.out.substr(at, end - at);
    if (line.rfind("VQ_SUPPORT_", 0) == 0) ours += line + "\n";
    // Without the npos case, end + 1 would wrap round to 0 and the loop would start again from the
    // top.
    at = end == std::string::npos ? run.out.size() : end + 1;
  }
  // Inherited entries come first and the options' entries are added after them, so the replaced
  // variable follows the kept one. "a=b c" shows that an equals sign inside a value survives.
  EXPECT_EQ(ours, "VQ_SUPPORT_KEPT=kept\nVQ_SUPPORT_REPLACED=new\nVQ_SUPPORT_ADDED=a=b c\n");
}

TEST(RunProgram, MergedOutputKeepsTheProgramsOrder) {
  // Both streams share one pipe here, so the order of the writes is kept; two separate pipes would
  // lose it.
  const ProgramRun run = RunProgram(Shell("echo one; echo two >&2; echo three"), MergedOutput());
  ASSERT_TRUE(run.exited()) << run.error;
  EXPECT_EQ(run.out, "one\ntwo\nthree\n");
  EXPECT_EQ(run.err, "");
}

TEST(RunProgram, StandardInputMayComeFromADescriptor) {
  TempFolder folder("vq-support-run");
  ASSERT_TRUE(folder.ok()) << folder.error();
  const auto path = folder.Write("input.txt", "from a file\n");
  ASSERT_TRUE(path);
  const int fd = open(path->c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  RunOptions options;
  options.stdin_fd = fd;
  // Set on purpose beside the descriptor, to show that stdin_fd wins.
  options.stdin_text = "ignored";
  const ProgramRun run = RunProgram({"cat"}, options);
  // The runner leaves a descriptor it was given open, so closing it is the caller's job.
  close(fd);
  ASSERT_TRUE(run.exited()) << run.error;
  EXPECT_EQ(run.out, "from a file\n");
}

TEST(RunProgram, NoStandardInputTextMeansAnEmptyInput) {
  // wc prints its count only at the end of its input, so the runner has to close the pipe at once;
  // left open, the run would hang.
  const ProgramRun run = RunProgram({"wc", "-c"});
  ASSERT_TRUE(run.exited()) << run.error;
  EXPECT_EQ(run.out, "0\n");
}

// One way for a program to end and what the run should report: a normal end has a status and
// signal 0, an end by signal has status -1 and the signal's number.
struct EndCase {
  const char* name;
  const char* script;
  int exit_status;
  int signal;
  bool exited;
};

// Found by GoogleTest through the type's namespace, so a failure shows the case's name instead of
// the raw bytes of the struct.
void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class ProgramEnd : public testing::TestWithParam<EndCase> {};

TEST_P(ProgramEnd, IsReportedAsStatusOrSignal) {
  const EndCase& c = GetParam();
  const ProgramRun run = RunProgram(Shell(c.script));
  // Holds for the signal cases too: started tells that the program was launched, not how it ended.
  EXPECT_TRUE(run.started) << run.error;
  EXPECT_EQ(run.exit_status, c.exit_status);
  EXPECT_EQ(run.signal, c.signal);
  EXPECT_EQ(run.exited(), c.exited);
}

// In the scripts $$ is the shell's own process id, so the signal hits the very process the runner
// waits for. 255 is the top status because waitpid passes on only eight bits.
INSTANTIATE_TEST_SUITE_P(Table, ProgramEnd,
                         testing::Values(EndCase{"Success", "exit 0", 0, 0, true},
                                         EndCase{"Failure", "exit 3", 3, 0, true},
                                         EndCase{"HighestStatus", "exit 255", 255, 0, true},
                                         EndCase{"Terminated", "kill -TERM $$", -1, SIGTERM, false},
                                         EndCase{"Killed", "kill -KILL $$", -1, SIGKILL, false},
                                         EndCase{"Aborted", "kill -ABRT $$", -1, SIGABRT, false}),
                         [](const testing::TestParamInfo<EndCase>& param) {
                           // GoogleTest builds test names from this, so the names in the table
                           // must be unique and free of spaces and punctuation.
                           return param.param.name;
                         });

TEST(RunProgram, AProgramThatCannotBeRunIsReportedAsNotStarted) {
  TempFolder folder("vq-support-run");
  ASSERT_TRUE(folder.ok()) << folder.error();
  ASSERT_TRUE(folder.Write("not-executable", "#!/bin/sh\necho ran\n"));
  // Four ways to fail: a bare name searched for on PATH, a path with no file, a file that is not
  // executable, and a folder.
  for (const std::string& program :
       {std::string("vq-no-such-program-anywhere"), folder.Path("missing").string(),
        folder.Path("not-executable").string(), folder.str()}) {
    const ProgramRun run = RunProgram({program});
    EXPECT_FALSE(run.started) << program;
    EXPECT_FALSE(run.exited()) << program;
    EXPECT_EQ(run.exit_status, -1) << program;
    // The message must name the program, so that a failing test tells which one could not be run.
    EXPECT_NE(run.error.find(program), std::string::npos) << run.error;
    EXPECT_EQ(run.out, "") << program;
  }
  // An empty argument list returns before a pipe or process is made, so started keeps its false.
  EXPECT_FALSE(RunProgram({}).started);
}

}  // namespace
}  // namespace vq::testsupport
