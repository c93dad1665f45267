// The header of a job on a queue: the queue's PPD defaults, as lpadmin -o sets them, stand in for
// the header options the job leaves out, and the job's own options still win. libcups marks the
// PPD as CUPS's filters see it.
#include "filter/queue-defaults.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "filter/pjl-header.h"
#include "owners/cups-owners.h"
#include "tests/support/temp-folder.h"

namespace vqfilter {
namespace {

namespace fs = std::filesystem;

// The project's PPD with some *DefaultKEYWORD lines changed, written to a new file; the way the
// scheduler keeps a queue's defaults after lpadmin -p QUEUE -o KEYWORD=CHOICE.
fs::path PPDWithDefaults(const std::vector<std::pair<std::string, std::string>>& defaults,
                         const fs::path& dir) {
  std::ifstream in(VQ_T4410_PPD_PATH);
  std::ostringstream out;
  std::string line;
  while (std::getline(in, line)) {
    for (const auto& [keyword, choice] : defaults) {
      if (line.rfind("*Default" + keyword + ":", 0) == 0)
        line = "*Default" + keyword + ": " + choice;
    }
    out << line << '\n';
  }
  const fs::path path = dir / "queue.ppd";
  std::ofstream(path) << out.str();
  return path;
}

// The header lines of a job with option_text on a queue whose PPD is at ppd_path, from the
// VQCOETYPE line on; marked as VQFilter marks it.
std::string HeaderOnQueue(const fs::path& ppd_path, const char* option_text) {
  const vq::cups::UniquePpdFile ppd(ppdOpenFile(ppd_path.c_str()));
  if (!ppd) return "no PPD";
  cups_option_t* options = nullptr;
  const int count = cupsParseOptions(option_text, 0, &options);
  ppdMarkDefaults(ppd.get());
  cupsMarkOptions(ppd.get(), count, options);
  const HeaderOptions header_options = WithQueueDefaults(count, options, ppd.get());
  cupsFreeOptions(count, options);

  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&data, &size);
  WritePJLHeader(header_options.count(), header_options.options(), {}, out);
  std::fclose(out);
  std::string text(data, size);
  std::free(data);
  const std::size_t coe = text.find("@PJL SET VQCOETYPE = 2\n");
  return coe == std::string::npos ? text : text.substr(coe + 23);
}

struct QueueCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> defaults;  // the queue's PPD defaults
  const char* options;                                        // the job's
  std::string lines;                                          // the header after the VQCOETYPE line
};

void PrintTo(const QueueCase& c, std::ostream* os) {
  *os << c.name;
}

const std::vector<std::pair<std::string, std::string>> kAdministrator = {
    {"PrintModeT4410", "Spool"}, {"ImageScreen", "Stochastic"}, {"ColorConfig", "None"}};

class QueueDefaultsTest : public testing::TestWithParam<QueueCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok()) << folder_.error();
    dir_ = folder_.path();
  }

  vq::testsupport::TempFolder folder_{"vq-queue"};
  fs::path dir_;
};

TEST_P(QueueDefaultsTest, HeaderFollowsTheQueueWhereTheJobIsSilent) {
  EXPECT_EQ(HeaderOnQueue(PPDWithDefaults(GetParam().defaults, dir_), GetParam().options),
            GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Queues, QueueDefaultsTest,
    testing::Values(
        // The shipped PPD: normal printing, colour configuration on, 1-dot text, 2-dot images.
        QueueCase{"ShippedDefaults",
                  {},
                  "",
                  "@PJL SET HOLD = OFF\n@PJL SET COLORCONFIG = \"DEVICE\"\n"
                  "@PJL SET SCREEN1 = DOT1\n@PJL SET SCREEN2 = DOT2\n"},
        QueueCase{"AdministratorDefaults", kAdministrator, "",
                  "@PJL SET SPOOL = ON\n@PJL SET COLORCONFIG = \"OFF\"\n"
                  "@PJL SET SCREEN1 = DOT1\n@PJL SET SCREEN2 = STOCHASTIC\n"},
        QueueCase{"JobOptionsWin", kAdministrator,
                  "PrintModeT4410=Normal ImageScreen=1Line ColorConfig=Device",
                  "@PJL SET HOLD = OFF\n@PJL SET COLORCONFIG = \"DEVICE\"\n"
                  "@PJL SET SCREEN1 = DOT1\n@PJL SET SCREEN2 = LINE1\n"},
        // A value the PPD does not list is not marked; the job's text still decides.
        QueueCase{"JobValueOutsideThePPDStillDecides", kAdministrator,
                  "ImageScreen=Bogus printmodet4410=hold",
                  "@PJL SET HOLD = VQHOLD\n@PJL SET HOLDLOC = ENGINE\n"
                  "@PJL SET COLORCONFIG = \"OFF\"\n"
                  "@PJL SET SCREEN1 = DOT1\n@PJL SET SCREEN2 = DOT1\n"},
        QueueCase{"HoldLocationFromTheQueue",
                  {{"HoldLocT4410", "Controller"}, {"TextScreen", "2Line"}},
                  "PrintModeT4410=HoldPrint",
                  "@PJL SET HOLD = VQHOLDANDPRINT\n@PJL SET HOLDLOC = CONTROLLER\n"
                  "@PJL SET COLORCONFIG = \"DEVICE\"\n"
                  "@PJL SET SCREEN1 = LINE2\n@PJL SET SCREEN2 = DOT2\n"},
        // Secure print, account track and authentication switched on at the queue: the keys
        // and names still come only from the job.
        QueueCase{
            "SecurityFromTheQueueKeysFromTheJob",
            {{"PrintModeT4410", "Hold"},
             {"VQSecurePrintT4410", "True"},
             {"VQSectionManagementT4410", "True"},
             {"VQAuthenticationT4410", "True"}},
            "orvane.printers.T4410.secureKey=0A1B orvane.printers.T4410.sectionName=53616C6573",
            "@PJL SET HOLD = VQHOLD\n@PJL SET HOLDLOC = ENGINE\n"
            "@PJL SET HOLDKEY2 = \"0A1B\"\n@PJL SET VQSECTIONNAME = \"Sales\"\n"
            "@PJL SET VQUSERNAME = \"Public\"\n@PJL SET COLORCONFIG = \"DEVICE\"\n"
            "@PJL SET SCREEN1 = DOT1\n@PJL SET SCREEN2 = DOT2\n"},
        QueueCase{"JobSwitchesQueueSecurityOff",
                  {{"PrintModeT4410", "Hold"},
                   {"VQSecurePrintT4410", "True"},
                   {"VQAuthenticationT4410", "True"}},
                  "VQSecurePrintT4410=False VQAuthenticationT4410=false "
                  "orvane.printers.T4410.secureKey=0A1B",
                  "@PJL SET HOLD = VQHOLD\n@PJL SET HOLDLOC = ENGINE\n"
                  "@PJL SET COLORCONFIG = \"DEVICE\"\n"
                  "@PJL SET SCREEN1 = DOT1\n@PJL SET SCREEN2 = DOT2\n"}),
    [](const testing::TestParamInfo<QueueCase>& param) { return param.param.name; });

TEST(QueueDefaults, WithoutAPPDTheJobsOptionsStandAlone) {
  cups_option_t* options = nullptr;
  const int count = cupsParseOptions("ImageScreen=1Line Staple=None", 0, &options);
  const HeaderOptions all = WithQueueDefaults(count, options, nullptr);
  cupsFreeOptions(count, options);
  ASSERT_EQ(all.count(), 2);
  EXPECT_STREQ(cupsGetOption("ImageScreen", all.count(), all.options()), "1Line");
  EXPECT_EQ(cupsGetOption("PrintModeT4410", all.count(), all.options()), nullptr);
}

}  // namespace
}  // namespace vqfilter
