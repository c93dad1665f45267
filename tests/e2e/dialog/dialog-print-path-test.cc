// vqdialog print as a local user sees it: the files that may hold password envelopes are
// owner-only and replaced whole (a symbolic link at the name is not followed), no command line
// of any process shows the job's options while a job runs, a PDF is converted to PostScript
// first, other documents are refused by their type, and a failed job names what failed and
// leaves no output behind.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>

#include "dialog-fixture.h"
#include "tests/e2e/support/envelope-oracle.h"
#include "tests/e2e/support/pjl-lines.h"
#include "tests/support/sample-pdf.h"

namespace vq::host::testing {
namespace {

using vq::e2e::PjlLineValue;
using vq::e2e::TestKeyMaterial;

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

class PrintPath : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok()) << folder_.error();
    dir_ = folder_.str();
    job_ = dir_ + "/job.ps";
    std::ofstream(job_) << "%!PS-Adobe-3.0\n%%Pages: 1\nshowpage\n%%EOF\n";
  }

  std::string Read(const std::string& path) { return testsupport::ReadFile(path).value_or(""); }

  testsupport::TempFolder folder_{"vqdialog-print-path"};
  std::string dir_;
  std::string job_;
};

// Each writer of a file that may hold envelopes: the file is 0600 whatever the umask, an older
// file at the name is replaced (its mode too), and a link at the name is replaced, its target
// left alone.
TEST_F(PrintPath, FilesThatMayHoldEnvelopesAreOwnerOnlyAndFollowNoLink) {
  struct Writer {
    const char* name;
    std::vector<std::string> args;  // OUT stands for the file
  };
  const std::vector<Writer> writers = {{"--save-settings", {"--save-settings", "OUT", "show"}},
                                       {"print -o", {"print", job_, "-o", "OUT"}}};
  const mode_t umask_was = umask(022);
  for (const Writer& writer : writers) {
    for (const char* start : {"none", "file", "link"}) {
      const std::string out = dir_ + "/target";
      const std::string victim = dir_ + "/victim";
      std::remove(out.c_str());
      std::remove(victim.c_str());
      ASSERT_TRUE(testsupport::WriteFile(victim, "keep me\n"));
      if (std::string(start) == "file") {
        ASSERT_TRUE(testsupport::WriteFile(out, "old\n"));
        chmod(out.c_str(), 0644);
      } else if (std::string(start) == "link") {
        ASSERT_EQ(symlink(victim.c_str(), out.c_str()), 0);
      }
      std::vector<std::string> args = writer.args;
      for (std::string& arg : args) {
        if (arg == "OUT") arg = out;
      }
      const ProgramRun run = RunVqdialog(args);
      EXPECT_EQ(run.exit_status, 0) << writer.name << " " << start << "\n" << run.err;
      const mode_t mode = ModeOf(out);
      EXPECT_TRUE(S_ISREG(mode)) << writer.name << " " << start;
      EXPECT_EQ(mode & 07777, 0600u) << writer.name << " " << start;
      EXPECT_EQ(Read(victim), "keep me\n") << writer.name << " " << start;
      EXPECT_NE(Read(out).find(std::string(writer.name) == "print -o" ? "@PJL" : "<plist"),
                std::string::npos)
          << writer.name << " " << start;
    }
  }
  umask(umask_was);
  // No temporary file is left beside them.
  std::vector<std::string> left;
  if (DIR* folder = opendir(dir_.c_str())) {
    while (const dirent* entry = readdir(folder)) {
      if (entry->d_name[0] == '.' && std::string(entry->d_name) != "." &&
          std::string(entry->d_name) != "..") {
        left.push_back(entry->d_name);
      }
    }
    closedir(folder);
  }
  EXPECT_TRUE(left.empty()) << left.front();
}

// While vqdialog prints a large job with a job key, no process's command line shows a job
// option of the Security pane or the key's envelope.
TEST_F(PrintPath, NoCommandLineShowsTheJobsCredentials) {
  const TestKeyMaterial material(1812);
  ASSERT_TRUE(material.WriteFile(dir_ + "/KeyMaterial.plist"));
  testsupport::RunOptions environment;
  environment.environment = {{"VQ_T4410_KEY_MATERIAL", dir_ + "/KeyMaterial.plist"},
                             {"VQ_T4410_PREFERENCES", dir_ + "/preferences.plist"}};
  // The key reaches the dialog through saved settings, so that the dialog's own arguments
  // hold no secret either.
  const std::string saved = dir_ + "/saved.plist";
  const std::vector<std::string> keyed = {VQ_TEST_VQDIALOG,
                                          "--choose",
                                          "PrintModeT4410=Hold",
                                          "--choose",
                                          "VQSecurePrintT4410=True",
                                          "--type",
                                          "secureKey=Q7zj4410",
                                          "--save-settings",
                                          saved,
                                          "show"};
  ASSERT_EQ(testsupport::RunProgram(keyed, environment).exit_status, 0);
  const std::string envelope = material.Envelope("Q7zj4410");

  const std::string large = dir_ + "/large.ps";
  {
    std::ofstream out(large);
    out << "%!PS-Adobe-3.0\n%%Pages: 1\n";
    const std::string line(99, 'x');
    for (int i = 0; i < 600000; ++i) out << '%' << line << '\n';
    out << "showpage\n%%EOF\n";
  }
  std::atomic<bool> done{false};
  ProgramRun run;
  std::thread printing([&] {
    run = testsupport::RunProgram(
        {VQ_TEST_VQDIALOG, "--settings", saved, "print", large, "-o", dir_ + "/large.prn"},
        environment);
    done = true;
  });
  std::vector<std::string> seen;
  int scans = 0;
  while (!done) {
    ++scans;
    if (DIR* proc = opendir("/proc")) {
      while (const dirent* entry = readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        const std::string cmdline =
            testsupport::ReadFile(std::string("/proc/") + entry->d_name + "/cmdline").value_or("");
        if (cmdline.find("orvane.printers.T4410.secureKey") != std::string::npos ||
            cmdline.find(envelope) != std::string::npos) {
          seen.push_back(cmdline);
        }
      }
      closedir(proc);
    }
  }
  printing.join();
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(PjlLineValue(Read(dir_ + "/large.prn"), "@PJL SET HOLDKEY2 = "), envelope);
  EXPECT_TRUE(seen.empty()) << seen.size()
                            << " command lines showed the key, first: " << seen.front();
  EXPECT_GT(scans, 1);
}

TEST_F(PrintPath, APdfJobIsConvertedToPostScript) {
  const std::string pdf = dir_ + "/page.pdf";
  ASSERT_TRUE(testsupport::WriteFile(pdf, testsupport::OnePagePdf()));
  const std::string out = dir_ + "/page.prn";
  const ProgramRun run = RunVqdialog({"--choose", "TextScreen=2Line", "print", pdf, "-o", out});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const std::string stream = Read(out);
  EXPECT_EQ(stream.rfind("\x1b%-12345X@PJL\n", 0), 0u) << stream.substr(0, 200);
  EXPECT_EQ(PjlLineValue(stream, "@PJL SET SCREEN1 = "), "LINE2");
  EXPECT_NE(stream.find("@PJL ENTER LANGUAGE = POSTSCRIPT\n%!PS-Adobe-3.0\n"), std::string::npos)
      << stream.substr(0, 2000);
  EXPECT_EQ(stream.find("%PDF-"), std::string::npos);
}

// A job that cannot be printed: the message names the file and why, the exit status is 1, and
// an output file is neither made nor changed.
TEST_F(PrintPath, AFailedJobNamesWhatFailedAndLeavesNoOutput) {
  const std::string text = dir_ + "/notes.txt";
  const std::string png = dir_ + "/photo.png";
  const std::string empty = dir_ + "/empty.ps";
  ASSERT_TRUE(testsupport::WriteFile(text, "Dear printer,\nplease print me.\n"));
  ASSERT_TRUE(testsupport::WriteFile(png, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
  ASSERT_TRUE(testsupport::WriteFile(empty, ""));
  struct Case {
    std::string job;
    std::string out;
    std::string message;
  };
  const std::string out = dir_ + "/x.prn";
  const std::vector<Case> cases = {
      {job_, "/no/such/dir/x.prn", "cannot write /no/such/dir/x.prn: No such file or directory"},
      {dir_ + "/nope.ps", out, "cannot open the job " + dir_ + "/nope.ps: No such file"},
      {text, out, "cannot print " + text + ": it is plain text; the printer takes PostScript"},
      {png, out, "cannot print " + png + ": it is a PNG image"},
      {empty, out, "cannot print " + empty + ": the file is empty"},
      {job_, dir_, "cannot write " + dir_ + ": "},
  };
  for (const bool earlier : {false, true}) {
    for (const Case& c : cases) {
      std::remove(out.c_str());
      if (earlier) {
        ASSERT_TRUE(testsupport::WriteFile(out, "earlier job\n"));
      }
      const ProgramRun run = RunVqdialog({"print", c.job, "-o", c.out});
      EXPECT_EQ(run.exit_status, 1) << c.message;
      EXPECT_NE(run.err.find("vqdialog: " + c.message), std::string::npos) << c.message << "\n"
                                                                           << run.err;
      EXPECT_EQ(run.err.find("VQFilter"), std::string::npos) << run.err;
      if (earlier) {
        EXPECT_EQ(Read(out), "earlier job\n") << c.message;
      } else {
        EXPECT_FALSE(Exists(out)) << c.message;
      }
    }
  }
}

}  // namespace
}  // namespace vq::host::testing
