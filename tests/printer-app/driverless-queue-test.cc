// CUPS's driverless road to the Printer Application: a throw-away cupsd whose queue lpadmin makes
// with -m everywhere from what the app advertises, printing PDFs with every default of the PPD
// CUPS generated (what a desktop print dialog sends when nothing is changed), with finishings,
// and a Letter PDF for A4.
#include <cups/cups.h>
#include <cups/ppd.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/cups/cupsd-sandbox.h"
#include "tests/printer-app/app-server.h"
#include "tests/support/run-program.h"
#include "tests/support/sample-pdf.h"

namespace vq::apptest {
namespace {

namespace fs = std::filesystem;
using testsupport::MergedOutput;
using testsupport::RunProgram;

constexpr char kQueue[] = "driverless";

class DriverlessQueueTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    app_ = new AppServer;
    cupsd_ = new e2e::CupsdSandbox;
    std::string error;
    if (!app_->Start({}, error) ||
        !cupsd_->Start(VQ_FILTER_PATH, "/usr/lib/cups/backend/ipp", error)) {
      start_error_ = error;
      return;
    }
    // The clients of this scheduler alone: no user's or machine's CUPS settings.
    const fs::path home = cupsd_->dir() / "client-home";
    fs::create_directories(home / ".cups");
    fs::create_directories(cupsd_->dir() / "client-conf");
    setenv("HOME", home.c_str(), 1);
    setenv("CUPS_SERVERROOT", (cupsd_->dir() / "client-conf").c_str(), 1);
    setenv("CUPS_SERVER", cupsd_->server().c_str(), 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");
    const auto added =
        RunProgram({"lpadmin", "-p", kQueue, "-E", "-v", app_->printer_uri(), "-m", "everywhere"},
                   MergedOutput());
    if (added.exit_status != 0) start_error_ = "lpadmin -m everywhere failed: " + added.out;
  }
  static void TearDownTestSuite() {
    delete cupsd_;
    delete app_;
    cupsd_ = nullptr;
    app_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(start_error_.empty()) << start_error_; }

  // -o KEYWORD=CHOICE for every option of the PPD CUPS made for the queue, at its default.
  static std::vector<std::string> GeneratedDefaults() {
    std::vector<std::string> out;
    // The scheduler writes the PPD it made a moment after lpadmin returns.
    const fs::path path = cupsd_->dir() / "etc" / "ppd" / (std::string(kQueue) + ".ppd");
    ppd_file_t* ppd = nullptr;
    for (int i = 0; i < 100 && ppd == nullptr; ++i) {
      ppd = ppdOpenFile(path.c_str());
      if (ppd == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (ppd == nullptr) return out;
    for (ppd_option_t* o = ppdFirstOption(ppd); o != nullptr; o = ppdNextOption(ppd)) {
      out.insert(out.end(), {"-o", std::string(o->keyword) + "=" + o->defchoice});
    }
    ppdClose(ppd);
    return out;
  }

  static AppServer* app_;
  static e2e::CupsdSandbox* cupsd_;
  static std::string start_error_;
};

AppServer* DriverlessQueueTest::app_ = nullptr;
e2e::CupsdSandbox* DriverlessQueueTest::cupsd_ = nullptr;
std::string DriverlessQueueTest::start_error_;

TEST_F(DriverlessQueueTest, PrintsWithThePpdsDefaultsAndWithFinishings) {
  const std::vector<std::string> defaults = GeneratedDefaults();
  ASSERT_FALSE(defaults.empty());
  std::string shown;
  for (const std::string& d : defaults) shown += d + " ";
  // What the generated PPD offers: the PWG names the app advertises.
  EXPECT_NE(shown.find("MediaType=Stationery"), std::string::npos) << shown;
  EXPECT_NE(shown.find("cupsFinishingTemplate=none"), std::string::npos) << shown;

  const fs::path a4 = app_->dir() / "a4.pdf";
  const fs::path letter = app_->dir() / "letter.pdf";
  std::ofstream(a4, std::ios::binary) << testsupport::OnePagePdf();
  std::ofstream(letter, std::ios::binary) << testsupport::OnePagePdf(612, 792);
  struct Case {
    std::string name;
    std::vector<std::string> options;
    fs::path document;
    std::vector<std::string> expected;  // in the printer's stream
  };
  const std::vector<Case> cases = {
      {"dldefaults",
       defaults,
       a4,
       {"%%BeginFeature: *PageSize A4\n", "%%BeginFeature: *MediaType Plain\n",
        "%%BeginFeature: *Resolution 600dpi\n"}},
      {"dlstaple",
       {"-o", "cupsFinishingTemplate=staple-top-left"},
       a4,
       {"%%BeginFeature: *Staple 1UpperLeft\n", "%%BeginFeature: *Collate True\n"}},
      // A dialog sends the choice of the generated PPD, in PPD case.
      {"dlpunch",
       {"-o", "cupsFinishingTemplate=PunchDualLeft"},
       a4,
       {"%%BeginFeature: *Punch 2HoleLeft\n"}},
      // The PIN a user gives lp reaches the app in the backend's request: held behind it.
      {"dlpin",
       {"-o", "job-password=4410"},
       a4,
       {"@PJL SET HOLD = VQHOLD", "@PJL SET HOLDKEY2 = "}},
      {"dlletter",
       {"-o", "media=A4"},
       letter,
       {"%%DocumentMedia: A4 595 842", "%%BeginFeature: *PageSize A4\n"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {"lp", "-d", kQueue, "-t", c.name};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    argv.push_back(c.document.string());
    const auto run = RunProgram(argv, MergedOutput());
    ASSERT_EQ(run.exit_status, 0) << c.name << ": " << run.out;
    // One at a time, as a user prints them.
    const auto stream = app_->WaitForJob(c.name, 90);
    ASSERT_TRUE(stream) << c.name << "\n" << app_->Log() << cupsd_->ErrorLogTail();
    for (const std::string& text : c.expected) {
      EXPECT_NE(stream->find(text), std::string::npos) << c.name << ": " << text;
    }
  }
}

}  // namespace
}  // namespace vq::apptest
