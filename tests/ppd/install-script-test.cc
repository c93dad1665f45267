// Runs scripts/install.sh into a staging folder and checks what it puts where CUPS looks, that it
// installs a vqdialog that runs, how it makes the driver's credential job options private in the
// scheduler's configuration, that it refuses to go on without CUPS's driver helper, and that
// --uninstall takes all of it out again, but only once no queue uses the driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file-text.h"
#include "tests/support/run-program.h"
#include "tests/support/temp-folder.h"

namespace vq::ppdtest {
namespace {

namespace fs = std::filesystem;
using testsupport::MergedOutput;
using testsupport::ProgramRun;
using testsupport::RunProgram;

const fs::path kSourceDir = VQ_SOURCE_DIR;
constexpr const char* kCupsdConf = "/etc/cups/cupsd.conf";

// One of CUPS's folders, as cups-config reports it.
std::string CupsFolder(const std::string& which) {
  const ProgramRun result = RunProgram({"cups-config", "--" + which}, MergedOutput());
  return result.out.substr(0, result.out.find('\n'));
}

// The JobPrivateValues words of each <Policy> of a cupsd.conf.
std::map<std::string, std::vector<std::string>> PrivateValuesByPolicy(const std::string& conf) {
  std::map<std::string, std::vector<std::string>> policies;
  std::istringstream lines(conf);
  std::string line, policy;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "<Policy") {
      words >> policy;
      policy.pop_back();  // the closing '>'
      policies[policy];
    } else if (word == "JobPrivateValues" && !policy.empty()) {
      while (words >> word) policies[policy].push_back(word);
    }
  }
  return policies;
}

class InstallScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok()) << folder_.error();
    root_ = folder_.path();
    fs::create_directories(root_ / "etc/cups");
    fs::copy_file(kSourceDir / "tests/ppd/data/cupsd.conf", root_ / "etc/cups/cupsd.conf");
  }

  ProgramRun Install(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> argv = {"bash",         (kSourceDir / "scripts/install.sh").string(),
                                     "--build",      VQ_BUILD_DIR,
                                     "--filter",     VQ_FILTER_PATH,
                                     "--destdir",    root_.string(),
                                     "--cupsd-conf", kCupsdConf};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return RunProgram(argv, MergedOutput());
  }
  std::string Conf() const {
    return testsupport::ReadFile(root_ / "etc/cups/cupsd.conf").value_or("");
  }

  testsupport::TempFolder folder_{"vq-install"};
  fs::path root_;
};

TEST_F(InstallScriptTest, PutsFilterAndPpdWhereCupsFindsThem) {
  const ProgramRun result = Install();
  ASSERT_EQ(result.exit_status, 0) << result.out;
  const fs::path filter =
      root_ / fs::path(CupsFolder("serverbin")).relative_path() / "filter" / "VQFilter";
  const fs::path ppd = root_ / fs::path(CupsFolder("datadir")).relative_path() / "model" /
                       "orvane" / "orvane-t4410.ppd";
  ASSERT_TRUE(fs::exists(filter)) << result.out;
  ASSERT_TRUE(fs::exists(ppd)) << result.out;
  EXPECT_EQ(testsupport::ReadFile(filter), testsupport::ReadFile(VQ_FILTER_PATH));
  EXPECT_EQ(testsupport::ReadFile(ppd), testsupport::ReadFile(VQ_T4410_PPD_PATH));
  // The scheduler refuses filters that others may change.
  EXPECT_EQ(fs::status(filter).permissions(), fs::perms(0755));
  EXPECT_EQ(fs::status(ppd).permissions(), fs::perms(0644));
  EXPECT_NE(result.out.find("lpadmin -p T4410 -E -v "), std::string::npos);
  EXPECT_NE(result.out.find("-m orvane/orvane-t4410.ppd"), std::string::npos);
}

// vqdialog comes with its plug-ins and web page and finds them below its own prefix.
TEST_F(InstallScriptTest, InstallsAWorkingDialogBelowThePrefix) {
  const ProgramRun result = Install({"--prefix", "/opt/t4410"});
  ASSERT_EQ(result.exit_status, 0) << result.out;
  const fs::path prefix = root_ / "opt/t4410";
  EXPECT_TRUE(fs::exists(prefix / "share/orvane-t4410/web/index.html")) << result.out;
  const ProgramRun shown =
      RunProgram({(prefix / "bin/vqdialog").string(), "--json", "show"}, MergedOutput());
  ASSERT_EQ(shown.exit_status, 0) << shown.out;
  EXPECT_NE(shown.out.find("\"Security\""), std::string::npos) << shown.out.substr(0, 300);
}

// Without the scheduler's driver helper lpadmin -m cannot work: the install says what to get
// and installs nothing.
TEST_F(InstallScriptTest, StopsWithoutTheDriverHelper) {
  // A CUPS whose folders are all in the test's folder, without daemon/cups-driverd.
  const fs::path bin = root_ / "fake-bin";
  fs::create_directories(bin);
  std::ofstream(bin / "cups-config")
      << "#!/bin/sh\necho " << (root_ / "serverbin").string() << "\necho "
      << (root_ / "data").string() << "\necho " << (root_ / "etc/cups").string() << "\n";
  fs::permissions(bin / "cups-config", fs::perms(0755));
  const ProgramRun result =
      RunProgram({"env", "PATH=" + bin.string() + ":" + std::getenv("PATH"), "bash",
                  (kSourceDir / "scripts/install.sh").string(), "--build", VQ_BUILD_DIR},
                 MergedOutput());
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_NE(result.out.find("serverbin/daemon/cups-driverd is missing"), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("apt-get install cups"), std::string::npos) << result.out;
  EXPECT_FALSE(fs::exists(root_ / "serverbin"));
  EXPECT_FALSE(fs::exists(root_ / "data"));
}

// Queues made with the driver keep a copy of its PPD: the uninstall names them and removes
// nothing unless told to go on.
TEST_F(InstallScriptTest, UninstallStopsWhileQueuesUseTheDriver) {
  ASSERT_EQ(Install().exit_status, 0);
  fs::create_directories(root_ / "etc/cups/ppd");
  fs::copy_file(VQ_T4410_PPD_PATH, root_ / "etc/cups/ppd/Sales-T4410.ppd");
  const fs::path filter =
      root_ / fs::path(CupsFolder("serverbin")).relative_path() / "filter" / "VQFilter";
  const ProgramRun stopped = Install({"--uninstall"});
  EXPECT_EQ(stopped.exit_status, 1);
  EXPECT_NE(stopped.out.find("These queues use the T4410 driver:\n  Sales-T4410\n"),
            std::string::npos)
      << stopped.out;
  EXPECT_TRUE(fs::exists(filter));
  const ProgramRun forced = Install({"--uninstall", "--force"});
  EXPECT_EQ(forced.exit_status, 0) << forced.out;
  EXPECT_FALSE(fs::exists(filter));
}

TEST_F(InstallScriptTest, AddsTheCredentialOptionsToEveryPolicysJobPrivateValues) {
  const ProgramRun result = Install();
  ASSERT_EQ(result.exit_status, 0) << result.out;
  const std::vector<std::string> credentials = {"orvane.printers.T4410.secureKey",
                                                "orvane.printers.T4410.sectionKey",
                                                "orvane.printers.T4410.userKey",
                                                "orvane.printers.T4410.userName",
                                                "orvane.printers.T4410.sectionName",
                                                "job-password",
                                                "job-account-id",
                                                "job-accounting-user-id"};
  // "default" and no directive at all stand for the scheduler's own list, which stays private.
  std::vector<std::string> defaults = {"job-name", "job-originating-host-name",
                                       "job-originating-user-name", "phone"};
  defaults.insert(defaults.end(), credentials.begin(), credentials.end());
  std::vector<std::string> listed = {"job-name", "phone"};
  listed.insert(listed.end(), credentials.begin(), credentials.end());

  const std::map<std::string, std::vector<std::string>> expected = {
      {"default", defaults},   {"listed", listed},
      {"everything", {"all"}}, {"nothing", credentials},
      {"silent", defaults},    {"orvane-t4410", defaults},  // the T4410 queues' own policy
  };
  EXPECT_EQ(PrivateValuesByPolicy(Conf()), expected);
}

TEST_F(InstallScriptTest, RunningAgainChangesNothing) {
  ASSERT_EQ(Install().exit_status, 0);
  const std::string once = Conf();
  const ProgramRun again = Install();
  ASSERT_EQ(again.exit_status, 0) << again.out;
  EXPECT_EQ(Conf(), once);
  EXPECT_EQ(again.out.find("Updated JobPrivateValues"), std::string::npos) << again.out;
}

// The error log at debug level keeps each job's options, a job-password among them: the install
// warns of it, and only of it.
TEST_F(InstallScriptTest, WarnsOfADebugLogLevel) {
  const ProgramRun quiet = Install();
  ASSERT_EQ(quiet.exit_status, 0) << quiet.out;
  EXPECT_EQ(quiet.out.find("LogLevel debug"), std::string::npos) << quiet.out;

  std::string conf = Conf();
  conf.replace(conf.find("LogLevel warn"), std::string("LogLevel warn").size(), "LogLevel debug");
  std::ofstream(root_ / "etc/cups/cupsd.conf") << conf;
  const ProgramRun warned = Install();
  ASSERT_EQ(warned.exit_status, 0) << warned.out;
  EXPECT_NE(warned.out.find("sets LogLevel debug"), std::string::npos) << warned.out;
}

TEST_F(InstallScriptTest, TheSchedulerAcceptsTheUpdatedConfiguration) {
  ASSERT_EQ(Install().exit_status, 0);
  std::ofstream(root_ / "cups-files.conf").close();
  const ProgramRun check =
      RunProgram({"cupsd", "-t", "-c", (root_ / "etc/cups/cupsd.conf").string(), "-s",
                  (root_ / "cups-files.conf").string()},
                 MergedOutput());
  EXPECT_EQ(check.exit_status, 0) << check.out;
  EXPECT_NE(check.out.find("cupsd.conf\" is OK"), std::string::npos) << check.out;
}

TEST_F(InstallScriptTest, LeavesTheConfigurationAloneWhenAskedTo) {
  const std::string before = Conf();
  const ProgramRun result = Install({"--no-cupsd-conf"});
  ASSERT_EQ(result.exit_status, 0) << result.out;
  EXPECT_EQ(Conf(), before);
}

TEST_F(InstallScriptTest, AddsTheT4410PolicyThatTheSchedulerKnows) {
  ASSERT_EQ(Install().exit_status, 0);
  const std::string conf = Conf();
  EXPECT_NE(conf.find("<Policy orvane-t4410>"), std::string::npos) << conf;
  std::ofstream(root_ / "cups-files.conf").close();
  const ProgramRun check =
      RunProgram({"cupsd", "-t", "-c", (root_ / "etc/cups/cupsd.conf").string(), "-s",
                  (root_ / "cups-files.conf").string()},
                 MergedOutput());
  // The scheduler names every policy that lacks a rule for some operation; ours has them all.
  EXPECT_EQ(check.out.find("policy orvane-t4410"), std::string::npos) << check.out;
}

// The configurations an uninstall must give back byte for byte: every form of JobPrivateValues,
// and the configuration CUPS ships.
class UninstallTest : public InstallScriptTest, public ::testing::WithParamInterface<fs::path> {};

TEST_P(UninstallTest, LeavesFoldersAndConfigurationAsTheyWere) {
  if (!fs::exists(GetParam())) GTEST_SKIP() << "no " << GetParam();
  fs::copy_file(GetParam(), root_ / "etc/cups/cupsd.conf", fs::copy_options::overwrite_existing);
  const std::string before = Conf();
  const ProgramRun installed = Install();
  ASSERT_EQ(installed.exit_status, 0) << installed.out;
  ASSERT_NE(Conf(), before);
  const ProgramRun removed = Install({"--uninstall"});
  ASSERT_EQ(removed.exit_status, 0) << removed.out;
  EXPECT_EQ(Conf(), before);
  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(root_)) {
    if (entry.is_regular_file()) left.push_back(entry.path().lexically_relative(root_).string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"etc/cups/cupsd.conf"});
}

INSTANTIATE_TEST_SUITE_P(Configurations, UninstallTest,
                         ::testing::Values(kSourceDir / "tests/ppd/data/cupsd.conf",
                                           fs::path("/usr/share/cups/cupsd.conf.default")),
                         [](const auto& param_info) {
                           return param_info.index == 0 ? std::string("EveryForm")
                                                        : std::string("ShippedByCups");
                         });

TEST_F(InstallScriptTest, HelpPrintsOnlyTheUsage) {
  const ProgramRun help =
      RunProgram({"bash", (kSourceDir / "scripts/install.sh").string(), "--help"}, MergedOutput());
  ASSERT_EQ(help.exit_status, 0);
  EXPECT_EQ(help.out.rfind("Usage: scripts/install.sh ", 0), 0u) << help.out;
  // Every line is one of the script's comment lines, without its "# ".
  const std::string script = testsupport::ReadFile(kSourceDir / "scripts/install.sh").value_or("");
  std::istringstream lines(help.out);
  std::string line;
  while (std::getline(lines, line)) {
    EXPECT_NE(script.find("\n# " + line + "\n"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace vq::ppdtest
