// The standard job attributes through a real scheduler: the queue advertises job-password,
// job-account-id and job-accounting-user-id; Print-Job requests sent by ipptool reach the printer
// with the Hold, HOLDKEY2, section and user lines, the PIN's envelope opens with OpenSSL under the
// test's key-material file, bad values stop the job, another user is not shown the PIN, and the
// Security pane's own options win.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/cups/cupsd-sandbox.h"
#include "tests/e2e/cups/ipp-job.h"
#include "tests/e2e/cups/shared-queue.h"
#include "tests/e2e/support/envelope-oracle.h"
#include "tests/support/file-text.h"
#include "tests/support/run-program.h"

namespace vq::e2e {
namespace {

namespace fs = std::filesystem;
using testsupport::MergedOutput;
using testsupport::ProgramRun;
using testsupport::RunProgram;

constexpr std::string_view kQueue = "T4410";
// Key material of the test's own, other than the built-in material, which the filter must use;
// its file is readable by the scheduler's filters.
const TestKeyMaterial& Material() {
  static const TestKeyMaterial material(1210);
  return material;
}
const fs::path& KeyMaterialFile() {
  static const fs::path path = [] {
    const fs::path file =
        fs::temp_directory_path() /
        ("vq-standard-attributes-" + std::to_string(getpid()) + "-KeyMaterial.plist");
    Material().WriteFile(file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    return file;
  }();
  return path;
}

// The line of the stream that starts with prefix, without its line end; empty when none.
std::string LineStartingWith(const std::string& stream, const std::string& prefix) {
  const std::size_t at = stream.find("\n" + prefix);
  if (at == std::string::npos) return {};
  const std::size_t end = stream.find('\n', at + 1);
  return stream.substr(at + 1, end - at - 1);
}

// The PIN inside an envelope, opened with OpenSSL under the test's key material.
std::string OpenEnvelope(std::string_view hex) {
  return Material().Open(std::string(hex)).value_or("<not an envelope>");
}

// One IPP attribute of the job group, as ipptool writes it: type, name and value.
struct Attribute {
  std::string type;
  std::string name;
  std::string value;
};

class StandardAttributesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The filters under the scheduler see the variable through the sandbox's PassEnv.
    setenv("VQ_T4410_KEY_MATERIAL", KeyMaterialFile().c_str(), 1);
    SharedQueues::Start({std::string(kQueue)}, setup_error_);
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    fs::remove(KeyMaterialFile(), ignored);
  }

  void SetUp() override { ASSERT_TRUE(setup_error_.empty()) << setup_error_; }

  // Sends Print-Job with ipptool as user vq-owner, with the attributes in the job group and
  // options in job-attributes too (the pane's options, as CUPS takes unknown names). Returns the
  // job id, or 0 with a test failure.
  static int PrintJob(const std::string& title, const std::vector<Attribute>& attributes) {
    const fs::path test = SharedQueues::sandbox()->dir() / ("print-" + title + ".test");
    std::ofstream out(test);
    out << "{\n  NAME \"Print-Job\"\n  OPERATION Print-Job\n  GROUP operation-attributes-tag\n"
           "  ATTR charset attributes-charset utf-8\n"
           "  ATTR naturalLanguage attributes-natural-language en\n"
           "  ATTR uri printer-uri $uri\n"
           "  ATTR name requesting-user-name vq-owner\n"
           "  ATTR name job-name \""
        << title
        << "\"\n  ATTR mimeMediaType document-format application/postscript\n"
           "  GROUP job-attributes-tag\n";
    for (const Attribute& attribute : attributes) {
      out << "  ATTR " << attribute.type << " " << attribute.name << " \"" << attribute.value
          << "\"\n";
    }
    out << "  FILE $filename\n  STATUS successful-ok\n  DISPLAY job-id\n}\n";
    out.close();
    const ProgramRun sent = RunProgram(
        {"ipptool", "-T", "10", "-t", "-f", (CupsTestDataDir() / "two-pages.ps").string(),
         "ipp://" + SharedQueues::sandbox()->server() + "/printers/" + std::string(kQueue),
         test.string()},
        MergedOutput());
    EXPECT_EQ(sent.exit_status, 0) << sent.out;
    const std::size_t at = sent.out.find("job-id (integer) = ");
    if (sent.exit_status != 0 || at == std::string::npos) return 0;
    return std::atoi(sent.out.c_str() + at + 19);
  }

  static std::string setup_error_;
};

std::string StandardAttributesTest::setup_error_;

const Attribute kPin{"octetString", "job-password", "8642"};
const Attribute kNoEncryption{"keyword", "job-password-encryption", "none"};

TEST_F(StandardAttributesTest, QueueAdvertisesTheThreeAttributes) {
  const ProgramRun asked =
      RunProgram({"ipptool", "-T", "10", "-tv",
                  "ipp://" + SharedQueues::sandbox()->server() + "/printers/" + std::string(kQueue),
                  "get-printer-attributes.test"},
                 MergedOutput());
  ASSERT_EQ(asked.exit_status, 0) << asked.out;
  for (const std::string line : {"job-password-supported (integer) = 8",
                                 "job-password-encryption-supported (keyword) = none",
                                 "job-account-id-supported (boolean) = true",
                                 "job-accounting-user-id-supported (boolean) = true"}) {
    EXPECT_NE(asked.out.find(line), std::string::npos) << line;
  }
}

TEST_F(StandardAttributesTest, PinHoldsTheJobBehindItsEnvelope) {
  const std::string stream = SharedQueues::Received(
      PrintJob("Pin", {kPin, kNoEncryption, {"name", "PrintModeT4410", "Spool"}}));
  EXPECT_NE(stream.find("@PJL SET VQCOETYPE = 2\n@PJL SET HOLD = VQHOLD\n@PJL SET HOLDLOC = "
                        "ENGINE\n@PJL SET HOLDKEY2 = \""),
            std::string::npos)
      << stream.substr(0, 700);
  const std::string line = LineStartingWith(stream, "@PJL SET HOLDKEY2 = \"");
  ASSERT_EQ(line.size(), std::string("@PJL SET HOLDKEY2 = \"\"").size() + 32) << line;
  EXPECT_EQ(OpenEnvelope(line.substr(21, 32)), "8642");
  EXPECT_EQ(stream.find("SPOOL"), std::string::npos);
}

TEST_F(StandardAttributesTest, AccountAndUserGiveTheSectionAndUserLines) {
  const std::string stream =
      SharedQueues::Received(PrintJob("Account", {{"name", "job-account-id", "SALES7"},
                                                  {"name", "job-accounting-user-id", "bob"}}));
  EXPECT_NE(stream.find("@PJL SET VQSECTIONNAME = \"SALES7\"\n@PJL SET VQUSERNAME = \"bob\"\n"
                        "@PJL SET COLORCONFIG"),
            std::string::npos)
      << stream.substr(0, 700);
}

TEST_F(StandardAttributesTest, PanesOwnOptionsWin) {
  const std::string stream = SharedQueues::Received(PrintJob(
      "Pane", {kPin,
               {"name", "job-account-id", "OTHER"},
               {"name", "job-accounting-user-id", "eve"},
               {"name", "PrintModeT4410", "Hold"},
               {"name", "VQSecurePrintT4410", "True"},
               {"name", "orvane.printers.T4410.secureKey", "00112233445566778899AABBCCDDEEFF"},
               {"name", "VQSectionManagementT4410", "True"},
               {"name", "orvane.printers.T4410.sectionName", "53616C6573"},
               {"name", "VQAuthenticationT4410", "True"},
               {"name", "orvane.printers.T4410.userType", "private"},
               {"name", "orvane.printers.T4410.userName", "616C696365"}}));
  EXPECT_NE(stream.find("@PJL SET HOLDKEY2 = \"00112233445566778899AABBCCDDEEFF\"\n"
                        "@PJL SET VQSECTIONNAME = \"Sales\"\n"
                        "@PJL SET VQUSERNAME = \"alice\"\n"),
            std::string::npos)
      << stream.substr(0, 700);
}

// A value the Security pane's field could not hold, or a PIN the filter cannot recover: the job
// stops with the filter's message and nothing reaches the printer.
struct RefusedCase {
  std::string name;
  std::vector<Attribute> attributes;
  std::string message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

class RefusedValueTest : public StandardAttributesTest,
                         public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedValueTest, StopsTheJobWithTheFiltersMessage) {
  const int id = PrintJob("Refused" + GetParam().name, GetParam().attributes);
  ASSERT_NE(id, 0);
  const int state = WaitForJobEnd(SharedQueues::sandbox()->port(), id, 30);
  EXPECT_NE(state, IPP_JSTATE_COMPLETED);
  // The backend may have opened its file; no byte reached it.
  EXPECT_EQ(testsupport::ReadFile(SharedQueues::sandbox()->dir() / "out" /
                                  ("job-" + std::to_string(id) + ".prn"))
                .value_or(""),
            "");
  const std::string log = SharedQueues::sandbox()->ErrorLog();
  EXPECT_NE(log.find("[Job " + std::to_string(id) + "] " + GetParam().message), std::string::npos)
      << SharedQueues::sandbox()->ErrorLogTail();
}

INSTANTIATE_TEST_SUITE_P(
    Values, RefusedValueTest,
    ::testing::Values(
        RefusedCase{"EncryptedPin",
                    {{"octetString", "job-password", "8642"},
                     {"keyword", "job-password-encryption", "md5"}},
                    "job-password is encrypted (job-password-encryption is not none)"},
        // Credentials are taken under their exact names only: the scheduler keeps
        // a name in another case from nobody.
        RefusedCase{"PinInCapitals",
                    {{"octetString", "JOB-PASSWORD", "5432"}},
                    "the job option JOB-PASSWORD is a credential option in another "
                    "letter case; it is taken only as job-password"},
        RefusedCase{"AccountInMixedCase",
                    {{"name", "Job-Account-Id", "SALES7"}},
                    "the job option Job-Account-Id is a credential option"},
        RefusedCase{"SecureKeyInCapitals",
                    {{"name", "ORVANE.PRINTERS.T4410.SECUREKEY", "00112233"}},
                    "the job option ORVANE.PRINTERS.T4410.SECUREKEY is a credential "
                    "option"},
        RefusedCase{"PinWithUtf8",
                    {{"octetString", "job-password", "86\xC3\xA9"}},
                    "job-password must be 1 to 8 printable ASCII characters"},
        RefusedCase{"AccountWithDash",
                    {{"name", "job-account-id", "SALES-7"}},
                    "job-account-id must be 1 to 8 letters and digits"},
        RefusedCase{"AccountOfNine",
                    {{"name", "job-account-id", "ABCDEFGH9"}},
                    "job-account-id must be 1 to 8 letters and digits"},
        RefusedCase{"UserWithQuote",
                    {{"name", "job-accounting-user-id", "bo\\\"b"}},
                    "job-accounting-user-id must be"},
        RefusedCase{"UserOf65Bytes",
                    {{"name", "job-accounting-user-id", std::string(65, 'u')}},
                    "job-accounting-user-id must be"}),
    [](const auto& param_info) { return param_info.param.name; });

// The scheduler never answers with the PIN; another user, on the default policy with the driver's
// private values, is not shown the account and user either, which the owner sees.
TEST_F(StandardAttributesTest, AnotherUserIsNotShownThePin) {
  const int id = PrintJob("Private", {kPin,
                                      kNoEncryption,
                                      {"name", "job-account-id", "SALES7"},
                                      {"name", "job-accounting-user-id", "bob"}});
  ASSERT_NE(id, 0);
  SharedQueues::Received(id);
  const auto owner = GetJobAttributes(SharedQueues::sandbox()->port(), id, "vq-owner");
  const auto other = GetJobAttributes(SharedQueues::sandbox()->port(), id, "mallory");
  ASSERT_TRUE(owner.has_value());
  ASSERT_TRUE(other.has_value());
  EXPECT_TRUE(other->contains("job-state"));
  EXPECT_EQ(owner->count("job-account-id"), 1u);
  EXPECT_EQ(owner->count("job-accounting-user-id"), 1u);
  for (const std::string name : {"job-password", "job-account-id", "job-accounting-user-id"}) {
    EXPECT_FALSE(other->contains(name)) << name << "=" << other->at(name);
  }
  EXPECT_FALSE(owner->contains("job-password"));
}

}  // namespace
}  // namespace vq::e2e
