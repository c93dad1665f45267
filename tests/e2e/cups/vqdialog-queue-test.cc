// vqdialog on a queue (--queue before the command) against a throw-away cupsd: the dialog starts
// from the PPD as the administrator set the queue up (defaults and installed options given to
// lpadmin -o), then the user's own defaults for the queue or its instance, then the command line;
// submit and save-defaults go to that queue; an unknown queue or server ends with a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/cups/shared-queue.h"
#include "tests/support/file-text.h"
#include "tests/support/run-program.h"

namespace vq::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::MergedOutput;
using testsupport::ProgramRun;
using testsupport::RunProgram;

// A queue whose administrator chose defaults and said the printer has no finisher.
constexpr std::string_view kQueue = "T4410-admin";

class VqdialogQueueTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!SharedQueues::Start({std::string(kQueue)}, setup_error_)) return;
    const ProgramRun set = RunProgram(
        {"lpadmin", "-h", SharedQueues::sandbox()->server(), "-p", std::string(kQueue), "-o",
         "OptionFinisher=None", "-o", "ImageScreen=Stochastic", "-o", "PrintModeT4410=Spool"},
        MergedOutput());
    if (set.exit_status != 0) setup_error_ = "lpadmin failed:\n" + set.out;
  }

  void SetUp() override {
    ASSERT_TRUE(setup_error_.empty()) << setup_error_;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    home_ = SharedQueues::sandbox()->dir() / ("queue-home-" + std::string(info->name()));
    fs::create_directories(home_ / ".cups");
    client_root_ = SharedQueues::sandbox()->dir() / ("queue-client-" + std::string(info->name()));
    fs::create_directories(client_root_);
  }

  // Runs vqdialog as this test's user: its own HOME (lpoptions) and client configuration.
  ProgramRun Dialog(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {"env", "HOME=" + home_.string(),
                                     "CUPS_SERVERROOT=" + client_root_.string(), VQ_VQDIALOG_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, MergedOutput());
  }

  // The dialog on the queue: --queue and --server before the rest.
  ProgramRun OnQueue(const std::vector<std::string>& args, std::string_view queue = kQueue) const {
    std::vector<std::string> all = {"--queue", std::string(queue), "--server",
                                    SharedQueues::sandbox()->server()};
    all.insert(all.end(), args.begin(), args.end());
    return Dialog(all);
  }

  void WriteLpoptions(std::string_view text) const {
    std::ofstream(home_ / ".cups" / "lpoptions") << text;
  }

  static std::string setup_error_;
  fs::path home_;
  fs::path client_root_;
};

std::string VqdialogQueueTest::setup_error_;

// The control that shows keyword in `show --json`, or null.
json FindControl(const json& shown, std::string_view keyword) {
  for (const json& pane : shown.at("panes")) {
    for (const json& control : pane.at("controls")) {
      if (control.value("keyword", "") == keyword) return control;
    }
  }
  return nullptr;
}

std::string Current(const json& control) {
  return control.is_null() || control.at("current").is_null()
             ? std::string()
             : control.at("current").at("keyword").get<std::string>();
}

bool ChoiceEnabled(const json& control, std::string_view keyword) {
  for (const json& choice : control.at("choices")) {
    if (choice.at("keyword") == keyword) return choice.at("enabled").get<bool>();
  }
  return false;
}

json ShowJson(const ProgramRun& shown) {
  EXPECT_EQ(shown.exit_status, 0) << shown.out;
  const json parsed = json::parse(shown.out, nullptr, false);
  EXPECT_FALSE(parsed.is_discarded()) << shown.out;
  return parsed.is_discarded() ? json{{"panes", json::array()}} : parsed;
}

TEST_F(VqdialogQueueTest, StartsFromTheAdministratorsSetUp) {
  const json onQueue = ShowJson(OnQueue({"--json", "show"}));
  EXPECT_EQ(Current(FindControl(onQueue, "ImageScreen")), "Stochastic");
  EXPECT_EQ(Current(FindControl(onQueue, "PrintModeT4410")), "Spool");
  // No finisher installed: stapling is greyed out, as the constraints on OptionFinisher say.
  const json staple = FindControl(onQueue, "Staple");
  ASSERT_FALSE(staple.is_null()) << onQueue.dump(1);
  EXPECT_FALSE(ChoiceEnabled(staple, "2Left")) << staple.dump(1);
  EXPECT_TRUE(ChoiceEnabled(staple, "None")) << staple.dump(1);

  // The same dialog from the shipped PPD has the PPD's own defaults and a finisher.
  const json shipped = ShowJson(Dialog({"--json", "show"}));
  EXPECT_EQ(Current(FindControl(shipped, "ImageScreen")), "2Dot");
  EXPECT_TRUE(ChoiceEnabled(FindControl(shipped, "Staple"), "2Left"));

  // --installed and --choose still apply on top of the queue.
  const json installed = ShowJson(OnQueue({"--installed", "OptionFinisher=StapleFinisher",
                                           "--choose", "Staple=2Left", "--json", "show"}));
  EXPECT_EQ(Current(FindControl(installed, "Staple")), "2Left");
  const ProgramRun refused = OnQueue({"--choose", "Staple=2Left", "options"});
  EXPECT_EQ(refused.exit_status, 1) << refused.out;
  // The refusal names the queue's installed option that blocks the choice.
  EXPECT_NE(refused.out.find("vqdialog: Staple=2Left is not available: Finisher is Not Installed "
                             "(an installed option the administrator set)\n"),
            std::string::npos)
      << refused.out;
}

// Each case: the user's lpoptions, the dialog's further arguments, options it must print and
// words its standard error must hold.
struct UserDefaultsCase {
  std::string name;
  std::string lpoptions;
  std::string queue;
  std::vector<std::string> args;
  std::vector<std::string> options;
  std::vector<std::string> notes;
};

class UserDefaultsTest : public VqdialogQueueTest,
                         public ::testing::WithParamInterface<UserDefaultsCase> {};

TEST_P(UserDefaultsTest, ComeBetweenTheQueueAndTheCommandLine) {
  const UserDefaultsCase& c = GetParam();
  WriteLpoptions(c.lpoptions);
  std::vector<std::string> args = c.args;
  args.push_back("options");
  const ProgramRun result = OnQueue(args, c.queue);
  ASSERT_EQ(result.exit_status, 0) << result.out;
  // Every option and note stands between blanks or line ends.
  std::string words = " " + result.out + " ";
  std::replace(words.begin(), words.end(), '\n', ' ');
  for (const std::string& option : c.options) {
    EXPECT_NE(words.find(" " + option + " "), std::string::npos) << option << "\n" << result.out;
  }
  for (const std::string& note : c.notes) {
    EXPECT_NE(result.out.find(note), std::string::npos) << note << "\n" << result.out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserDefaultsTest,
    ::testing::Values(
        UserDefaultsCase{"QueueDefaults",
                         "Dest T4410-admin ColorConfig=None PageSize=A3 "
                         "sides=two-sided-long-edge number-up=2\n",
                         "T4410-admin",
                         {},
                         {"ColorConfig=None", "PageSize=A3", "Duplex=DuplexNoTumble",
                          "ImageScreen=Stochastic", "PrintModeT4410=Spool"},
                         {}},
        UserDefaultsCase{"CommandLineWins",
                         "Dest T4410-admin ColorConfig=None PageSize=A3 Duplex=DuplexTumble\n",
                         "T4410-admin",
                         {"--choose", "ColorConfig=Device", "--paper", "A4", "--duplex", "none"},
                         {"ColorConfig=Device", "PageSize=A4", "Duplex=None"},
                         {}},
        UserDefaultsCase{"Instance",
                         "Dest T4410-admin ColorConfig=None\n"
                         "Dest T4410-admin/proof ImageScreen=1Line\n",
                         "T4410-admin/proof",
                         {},
                         // As for lp -d QUEUE/INSTANCE, the instance's own line counts.
                         {"ColorConfig=Device", "ImageScreen=1Line"},
                         {}},
        UserDefaultsCase{"LeftOut",
                         "Dest T4410-admin ImageScreen=NoSuch OptionFinisher=StapleFinisher\n",
                         "T4410-admin",
                         {},
                         {"ImageScreen=Stochastic"},
                         {"left out your default ImageScreen=NoSuch",
                          "left out your default OptionFinisher=StapleFinisher"}}),
    [](const auto& param_info) { return param_info.param.name; });

TEST_F(VqdialogQueueTest, SubmitAndSaveDefaultsGoToTheQueue) {
  const ProgramRun submitted = OnQueue({"submit", (CupsTestDataDir() / "two-pages.ps").string()});
  ASSERT_EQ(submitted.exit_status, 0) << submitted.out;
  const std::string stream = SharedQueues::Received(std::atoi(submitted.out.c_str()));
  EXPECT_NE(stream.find("@PJL SET SPOOL = ON\n"), std::string::npos) << stream.substr(0, 700);
  EXPECT_NE(stream.find("%%BeginFeature: *ImageScreen Stochastic\n"), std::string::npos);

  const ProgramRun saved =
      OnQueue({"--choose", "ColorConfig=None", "save-defaults"}, "T4410-admin/proof");
  ASSERT_EQ(saved.exit_status, 0) << saved.out;
  const std::string file = testsupport::ReadFile(home_ / ".cups" / "lpoptions").value_or("");
  EXPECT_NE(file.find("Dest T4410-admin/proof "), std::string::npos) << file;
  EXPECT_NE(file.find("ColorConfig=None"), std::string::npos) << file;
}

TEST_F(VqdialogQueueTest, UnknownQueueOrServerEndsWithAMessage) {
  const ProgramRun unknown = OnQueue({"show"}, "NoSuchQueue");
  EXPECT_EQ(unknown.exit_status, 1);
  EXPECT_NE(unknown.out.find("vqdialog: no queue NoSuchQueue on the CUPS server " +
                             SharedQueues::sandbox()->server()),
            std::string::npos)
      << unknown.out;
  const ProgramRun unreachable =
      Dialog({"--queue", std::string(kQueue), "--server", "127.0.0.1:1", "show"});
  EXPECT_EQ(unreachable.exit_status, 1);
  EXPECT_NE(unreachable.out.find("127.0.0.1:1"), std::string::npos) << unreachable.out;
}

}  // namespace
}  // namespace vq::e2e
