// vqdialog's save-defaults against a throw-away cupsd: the dialog's choices kept as the user's
// defaults for a queue or instance reach the printer from a plain `lp -d QUEUE file`, the
// defaults file is readable by its owner only, the user's unrelated defaults and default
// destination survive, a later save replaces the driver's options of the earlier one, only
// settings that differ from the queue's defaults are kept (so a later change of a queue default by
// its administrator reaches plain jobs), concurrent saves lose nothing, a defaults file that is no
// regular file is refused, and the system-wide defaults take no password.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/types.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/e2e/cups/cupsd-sandbox.h"
#include "tests/e2e/cups/shared-queue.h"
#include "tests/support/file-text.h"
#include "tests/support/run-program.h"

namespace vq::e2e {
namespace {

namespace fs = std::filesystem;
using testsupport::MergedOutput;
using testsupport::ProgramRun;
using testsupport::RunProgram;

constexpr std::string_view kQueue = "T4410";
// A queue whose defaults a test changes with lpadmin.
constexpr std::string_view kAdminQueue = "T4410Admin";

// What a user keeps in lpoptions before the dialog saves anything: options of its own for the
// queue and an instance, a queue of another server, and that queue as the default destination.
constexpr std::string_view kEarlierDefaults =
    "Dest T4410 number-up=2 orvane.printers.T4410.userKey=DEADBEEF ImageScreen=Stochastic\n"
    "Dest T4410/proof page-border=double\n"
    "Dest Elsewhere sides=two-sided-long-edge\n"
    "Default Elsewhere media=a5\n";

// The dialog's choices: held secure print with a job key, a private user.
const std::vector<std::string> kSecureChoices = {"--choose",    "PrintModeT4410=Hold",
                                                 "--choose",    "VQSecurePrintT4410=True",
                                                 "--type",      "secureKey=1234",
                                                 "--choose",    "VQAuthenticationT4410=True",
                                                 "--user-type", "private",
                                                 "--type",      "userName=bob"};

class SaveDefaultsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SharedQueues::Start({std::string(kQueue), std::string(kAdminQueue)}, setup_error_);
  }

  void SetUp() override {
    ASSERT_TRUE(setup_error_.empty()) << setup_error_;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    home_ = SharedQueues::sandbox()->dir() / ("home-" + std::string(info->name()));
    fs::create_directories(home_ / ".cups");
    client_root_ = SharedQueues::sandbox()->dir() / ("client-" + std::string(info->name()));
    fs::create_directories(client_root_);
  }

  // The environment of a client of the sandbox: this test's HOME and client configuration folder.
  std::vector<std::string> Env() const {
    return {"env", "HOME=" + home_.string(), "CUPS_SERVER=" + SharedQueues::sandbox()->server(),
            "CUPS_SERVERROOT=" + client_root_.string()};
  }

  ProgramRun SaveDefaults(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = Env();
    argv.push_back(VQ_VQDIALOG_PATH);
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, MergedOutput());
  }

  // Prints the test document with a plain lp and returns the bytes the printer received.
  std::string PlainLp(const std::string& destination) const {
    std::vector<std::string> argv = Env();
    argv.insert(argv.end(),
                {"lp", "-d", destination, (CupsTestDataDir() / "two-pages.ps").string()});
    const ProgramRun printed = RunProgram(argv, MergedOutput());
    EXPECT_EQ(printed.exit_status, 0) << printed.out;
    const std::string prefix =
        "request id is " + destination.substr(0, destination.find('/')) + "-";
    const std::size_t at = printed.out.find(prefix);
    if (at == std::string::npos) return {};
    return SharedQueues::Received(std::atoi(printed.out.c_str() + at + prefix.size()));
  }

  fs::path Lpoptions() const { return home_ / ".cups" / "lpoptions"; }

  static std::string setup_error_;
  fs::path home_;
  fs::path client_root_;
};

std::string SaveDefaultsTest::setup_error_;

fs::perms ModeOf(const fs::path& path) {
  return fs::status(path).permissions() & fs::perms::mask;
}

TEST_F(SaveDefaultsTest, PlainLpPrintsWithTheSavedChoices) {
  std::ofstream(Lpoptions()) << kEarlierDefaults;
  fs::permissions(Lpoptions(), fs::perms(0644));
  std::vector<std::string> args = kSecureChoices;
  args.insert(args.end(), {"save-defaults", "--queue", std::string(kQueue), "--server",
                           SharedQueues::sandbox()->server()});
  const ProgramRun saved = SaveDefaults(args);
  ASSERT_EQ(saved.exit_status, 0) << saved.out;

  EXPECT_EQ(ModeOf(Lpoptions()), fs::perms(0600));
  const std::string file = testsupport::ReadFile(Lpoptions()).value_or("");
  // The user's own defaults, the other server's queue and the default destination stay.
  // An earlier save's option that this one did not choose stays too.
  for (const std::string kept :
       {"number-up=2", "page-border=double", "Dest T4410/proof", "Default Elsewhere media=a5",
        "Dest Elsewhere sides=two-sided-long-edge", "ImageScreen=Stochastic"}) {
    EXPECT_NE(file.find(kept), std::string::npos) << kept << "\n" << file;
  }
  // The Security pane's settings of the earlier save are replaced, the job's name is not a
  // default, and the settings at the queue's defaults are left to the queue.
  EXPECT_EQ(file.find("DEADBEEF"), std::string::npos) << file;
  EXPECT_EQ(file.find("PMJobName"), std::string::npos) << file;
  EXPECT_EQ(file.find("TextScreen"), std::string::npos) << file;
  // The confirmation says where and what, naming the Security pane's settings without values.
  for (const std::string& said :
       {"saved the defaults of T4410 in " + Lpoptions().string() + ": ",
        std::string("PrintModeT4410=Hold"), std::string("orvane.printers.T4410.secureKey")}) {
    EXPECT_NE(saved.out.find(said), std::string::npos) << said << "\n" << saved.out;
  }
  EXPECT_EQ(saved.out.find("secureKey="), std::string::npos) << saved.out;
  EXPECT_EQ(file.find("Default T4410"), std::string::npos) << file;

  const std::string stream = PlainLp(std::string(kQueue));
  EXPECT_NE(stream.find("@PJL SET HOLD = VQHOLD\n"), std::string::npos) << stream.substr(0, 700);
  EXPECT_NE(stream.find("@PJL SET HOLDKEY2 = \""), std::string::npos) << stream.substr(0, 700);
  EXPECT_NE(stream.find("@PJL SET VQUSERNAME = \"bob\"\n"), std::string::npos)
      << stream.substr(0, 700);
}

TEST_F(SaveDefaultsTest, ALaterSaveReplacesTheEarlierOne) {
  std::vector<std::string> first = kSecureChoices;
  first.insert(first.end(), {"save-defaults", "--queue", std::string(kQueue)});
  ASSERT_EQ(SaveDefaults(first).exit_status, 0);
  ASSERT_NE(testsupport::ReadFile(Lpoptions()).value_or("").find("secureKey="), std::string::npos);

  const ProgramRun second =
      SaveDefaults({"--choose", "PrintModeT4410=Spool", "--choose", "TextScreen=2Line",
                    "save-defaults", "--queue", std::string(kQueue)});
  ASSERT_EQ(second.exit_status, 0) << second.out;
  const std::string file = testsupport::ReadFile(Lpoptions()).value_or("");
  EXPECT_EQ(file.find("secureKey="), std::string::npos) << file;
  EXPECT_EQ(file.find("userName="), std::string::npos) << file;
  EXPECT_EQ(ModeOf(Lpoptions()), fs::perms(0600));

  const std::string stream = PlainLp(std::string(kQueue));
  EXPECT_NE(stream.find("@PJL SET VQCOETYPE = 2\n@PJL SET SPOOL = ON\n"), std::string::npos)
      << stream.substr(0, 700);
  EXPECT_NE(stream.find("@PJL SET SCREEN1 = LINE2\n"), std::string::npos);
  EXPECT_EQ(stream.find("HOLDKEY2"), std::string::npos);
}

TEST_F(SaveDefaultsTest, AnInstanceKeepsItsOwnDefaults) {
  const ProgramRun saved = SaveDefaults({"--choose", "PrintModeT4410=HoldPrint", "save-defaults",
                                         "--queue", std::string(kQueue) + "/draft"});
  ASSERT_EQ(saved.exit_status, 0) << saved.out;
  EXPECT_NE(testsupport::ReadFile(Lpoptions()).value_or("").find("Dest T4410/draft "),
            std::string::npos);
  EXPECT_NE(PlainLp(std::string(kQueue) + "/draft").find("@PJL SET HOLD = VQHOLDANDPRINT\n"),
            std::string::npos);
  EXPECT_NE(PlainLp(std::string(kQueue)).find("@PJL SET HOLD = OFF\n"), std::string::npos);
}

// Saved defaults hold only what differs from the queue's, so the administrator's later change of
// a default reaches the user's plain jobs.
TEST_F(SaveDefaultsTest, AQueueDefaultChangedLaterReachesPlainJobs) {
  const ProgramRun saved = SaveDefaults(
      {"--choose", "TextScreen=2Line", "save-defaults", "--queue", std::string(kAdminQueue)});
  ASSERT_EQ(saved.exit_status, 0) << saved.out;
  const ProgramRun set = RunProgram({"lpadmin", "-h", SharedQueues::sandbox()->server(), "-p",
                                     std::string(kAdminQueue), "-o", "ImageScreen=1Dot"},
                                    MergedOutput());
  ASSERT_EQ(set.exit_status, 0) << set.out;
  const std::string stream = PlainLp(std::string(kAdminQueue));
  EXPECT_NE(stream.find("@PJL SET SCREEN1 = LINE2\n@PJL SET SCREEN2 = DOT1\n"), std::string::npos)
      << stream.substr(0, 700);
}

// Saves to three instances at once each keep their line.
TEST_F(SaveDefaultsTest, ConcurrentSavesLoseNothing) {
  std::vector<std::thread> saves;
  std::vector<ProgramRun> runs(3);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    saves.emplace_back([&, i] {
      runs[i] = SaveDefaults({"--choose", "PrintModeT4410=Spool", "save-defaults", "--queue",
                              std::string(kQueue) + "/copy" + std::to_string(i)});
    });
  }
  for (std::thread& save : saves) save.join();
  const std::string file = testsupport::ReadFile(Lpoptions()).value_or("");
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].exit_status, 0) << runs[i].out;
    EXPECT_NE(file.find("Dest T4410/copy" + std::to_string(i) + " "), std::string::npos) << file;
  }
}

// A FIFO in the defaults file's place is refused at once instead of waiting for a writer.
TEST_F(SaveDefaultsTest, ADefaultsFileThatIsNoRegularFileIsRefused) {
  ASSERT_EQ(mkfifo(Lpoptions().c_str(), 0600), 0);
  const ProgramRun saved = SaveDefaults({"save-defaults", "--queue", std::string(kQueue)});
  EXPECT_EQ(saved.exit_status, 1);
  EXPECT_NE(saved.out.find("vqdialog: " + Lpoptions().string() + " is not a regular file"),
            std::string::npos)
      << saved.out;
  EXPECT_TRUE(fs::is_fifo(Lpoptions()));
}

// A ~/.cups that is a link, or a folder of another user's, is refused before anything is
// written: the save (run by root for a user, say) must not replace a file elsewhere.
TEST_F(SaveDefaultsTest, AFolderThatIsALinkOrAnotherUsersIsRefused) {
  const fs::path elsewhere = home_ / "elsewhere";
  fs::create_directories(elsewhere);
  { std::ofstream(elsewhere / "lpoptions") << "Dest Other media=a5\n"; }
  fs::remove_all(home_ / ".cups");
  fs::create_directory_symlink(elsewhere, home_ / ".cups");
  const ProgramRun linked = SaveDefaults({"save-defaults", "--queue", std::string(kQueue)});
  EXPECT_EQ(linked.exit_status, 1) << linked.out;
  EXPECT_NE(linked.out.find("vqdialog: " + (home_ / ".cups").string() +
                            " is not a folder (a symbolic link, say)"),
            std::string::npos)
      << linked.out;
  EXPECT_EQ(testsupport::ReadFile(elsewhere / "lpoptions").value_or(""), "Dest Other media=a5\n");
  EXPECT_EQ(fs::directory_iterator(elsewhere)->path(), elsewhere / "lpoptions");

  if (geteuid() != 0) return;  // only root can give the folder to another user
  fs::remove(home_ / ".cups");
  fs::create_directory(home_ / ".cups");
  const passwd* nobody = getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  ASSERT_EQ(chown((home_ / ".cups").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  const ProgramRun foreign = SaveDefaults({"save-defaults", "--queue", std::string(kQueue)});
  EXPECT_EQ(foreign.exit_status, 1) << foreign.out;
  EXPECT_NE(foreign.out.find(" belongs to another user"), std::string::npos) << foreign.out;
  EXPECT_FALSE(fs::exists(Lpoptions()));
}

TEST_F(SaveDefaultsTest, RefusalsSayWhy) {
  const ProgramRun missing = SaveDefaults({"save-defaults", "--queue", "NoSuchQueue"});
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_NE(missing.out.find("vqdialog: no queue NoSuchQueue on the CUPS server"),
            std::string::npos)
      << missing.out;
  const ProgramRun usage = SaveDefaults({"save-defaults"});
  EXPECT_EQ(usage.exit_status, 2);
  EXPECT_NE(usage.out.find("save-defaults needs --queue"), std::string::npos) << usage.out;
}

// As root, --system writes the defaults of every user, readable by all; a job key is refused, and
// one an earlier file kept under another letter case is taken out.
TEST_F(SaveDefaultsTest, SystemDefaultsServeEveryUserAndTakeNoPassword) {
  if (geteuid() != 0) GTEST_SKIP() << "the system-wide defaults need root";
  const ProgramRun secret = [&] {
    std::vector<std::string> args = kSecureChoices;
    args.insert(args.end(), {"save-defaults", "--system", "--queue", std::string(kQueue)});
    return SaveDefaults(args);
  }();
  EXPECT_EQ(secret.exit_status, 1);
  EXPECT_NE(secret.out.find("cannot hold a password (orvane.printers.T4410.secureKey)"),
            std::string::npos)
      << secret.out;
  EXPECT_FALSE(fs::exists(client_root_ / "lpoptions"));

  // A password envelope left under a name in another letter case goes with the save too.
  std::ofstream(client_root_ / "lpoptions")
      << "Dest T4410 ORVANE.PRINTERS.T4410.SECUREKEY=00112233 number-up=2\n";
  const ProgramRun saved = SaveDefaults({"--choose", "PrintModeT4410=Spool", "save-defaults",
                                         "--system", "--queue", std::string(kQueue)});
  ASSERT_EQ(saved.exit_status, 0) << saved.out;
  EXPECT_EQ(ModeOf(client_root_ / "lpoptions"), fs::perms(0644));
  const std::string file = testsupport::ReadFile(client_root_ / "lpoptions").value_or("");
  EXPECT_EQ(file.find("00112233"), std::string::npos) << file;
  EXPECT_NE(file.find("number-up=2"), std::string::npos) << file;
  EXPECT_FALSE(fs::exists(Lpoptions()));
  EXPECT_NE(PlainLp(std::string(kQueue)).find("@PJL SET SPOOL = ON\n"), std::string::npos);
}

}  // namespace
}  // namespace vq::e2e
