// The Printer Application as IPP clients see it: run as an ordinary user on a loopback port with
// a file: device, asked and fed by ipptool; the printer streams checked with OpenSSL (the PIN's
// envelope), libcups (the PPD's feature code) and VQFilter (the same bytes for the same job).
#include <cups/cups.h>
#include <cups/ppd.h>
#include <cups/raster.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/support/envelope-oracle.h"
#include "tests/e2e/support/pjl-lines.h"
#include "tests/printer-app/app-server.h"
#include "tests/support/run-program.h"
#include "tests/support/sample-pdf.h"

namespace vq::apptest {
namespace {

namespace fs = std::filesystem;

// One object serves both sides: SetUpTestSuite writes it to the file the server reads, and the
// tests open the envelopes in the printer streams with it. Material made separately for the tests
// might not match the server's.
const e2e::TestKeyMaterial& Material() {
  static const e2e::TestKeyMaterial material(4410);
  return material;
}

std::string CurrentUser() {
  const passwd* pw = getpwuid(getuid());
  // getpwuid returns null when the user ID has no account entry, as can happen in a container; the
  // name is then taken to be root.
  return pw ? pw->pw_name : "root";
}

// The tests lean on two of its lines: SameBytesAsVQFilterForTheSameJob rewrites the page count and
// inserts feature code right after the %%BeginSetup line. Both are looked up by their exact text,
// so keep them when changing the document.
constexpr char kDocument[] =
    "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%BeginProlog\n/box { 0 0 moveto 100 0 lineto "
    "100 100 lineto closepath } def\n%%EndProlog\n%%BeginSetup\n%%EndSetup\n%%Page: 1 1\n"
    "72 72 translate box fill\nshowpage\n%%EOF\n";

// One server runs for the whole suite, so jobs and settings outlast the test that made them. A
// job's output is looked up by its name, which therefore has to differ between tests, and a test
// that changes the installed units puts them back. Tests that need other start options, or set a
// password, start an AppServer of their own.
class PrinterAppTest : public ::testing::Test {
 protected:
  // The key file has to exist before Start, because its path is handed over in the server's
  // environment; the server's folder is there as soon as the object is made. The outcome is kept
  // in static members for SetUp to report.
  static void SetUpTestSuite() {
    server_ = new AppServer;
    const fs::path material = server_->dir() / "KeyMaterial.plist";
    Material().WriteFile(material);
    // Replaces the mode with exactly 0644, whatever the umask left.
    fs::permissions(material, fs::perms::owner_read | fs::perms::owner_write |
                                  fs::perms::group_read | fs::perms::others_read);
    std::string error;
    started_ = server_->Start({{"VQ_T4410_KEY_MATERIAL", material.string()}}, error);
    start_error_ = error;
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  // A fatal failure in SetUp keeps the test's body from running, so a server that did not start is
  // reported with its reason instead of as a string of failed requests.
  void SetUp() override { ASSERT_TRUE(started_) << start_error_; }

  // Writes a file of the test's own into the server's folder, readable by everyone.
  static fs::path WriteFile(const std::string& name, const std::string& text) {
    const fs::path path = server_->dir() / name;
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the mode is set and another program opens the file.
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    return path;
  }

  // Runs one ipptool request; body holds the lines after the operation attributes common to
  // every request (charset, language, printer-uri).
  static testsupport::ProgramRun Ipp(const std::string& operation, const std::string& body,
                                     const std::string& file = {},
                                     const std::string& expect = "STATUS successful-ok") {
    // Numbers the request files, so that the request behind a failure is not overwritten by the
    // next one.
    static int count = 0;
    // The three common attributes come first, in the order IPP asks for. Then comes body, which
    // may add operation attributes and open a job group after them. ipptool itself fills in $uri
    // and $filename from its arguments. expect holds whole STATUS lines: several mean that one of
    // them must match, an empty string means that no status is named.
    const std::string test =
        "{\n NAME \"" + operation + "\"\n OPERATION " + operation +
        "\n GROUP operation-attributes-tag\n ATTR charset attributes-charset utf-8\n"
        " ATTR naturalLanguage attributes-natural-language en\n ATTR uri printer-uri $uri\n" +
        body + "\n" + (file.empty() ? "" : " FILE $filename\n") + " " + expect + "\n}\n";
    const fs::path path = WriteFile("request-" + std::to_string(++count) + ".test", test);
    // The -v is needed for more than diagnosis: Attributes and JobId read the attribute lines it
    // makes ipptool print.
    std::vector<std::string> argv = {"ipptool", "-tv"};
    if (!file.empty()) {
      argv.push_back("-f");
      argv.push_back(file);
    }
    argv.push_back(server_->printer_uri());
    argv.push_back(path.string());
    return AppServer::Run(argv);
  }

  // Print-Job of document as the test's user with extra attributes; ipptool's output.
  static testsupport::ProgramRun PrintJob(const std::string& job_name,
                                          const std::string& operation_attrs,
                                          const std::string& job_attrs,
                                          const std::string& document = kDocument,
                                          const std::string& format = "application/postscript",
                                          const std::string& expect = "STATUS successful-ok") {
    // The job's name also names its document here and its output at the printer, so it has to be
    // usable as a file name.
    const fs::path file = WriteFile(job_name + ".doc", document);
    // job_attrs follow the GROUP line and operation_attrs come before it. The order decides the
    // group: job-password belongs to the operation attributes, while sides or media belong to the
    // job's.
    return Ipp("Print-Job",
               " ATTR name requesting-user-name " + CurrentUser() + "\n ATTR name job-name " +
                   job_name + "\n ATTR mimeMediaType document-format " + format + "\n" +
                   operation_attrs + "\n GROUP job-attributes-tag\n" + job_attrs,
               file.string(), expect);
  }

  // No user is shown the job's PIN, account or user, and the values are in no log, state or
  // spool file of the app's.
  static void ExpectSecretsHidden(int job_id, const std::vector<std::string>& values) {
    // The attributes' names must be missing too: a job-password shown without its value would
    // still tell that the job has a PIN.
    std::vector<std::string> hidden = {"job-password", "job-account-id", "job-accounting-user-id"};
    hidden.insert(hidden.end(), values.begin(), values.end());
    for (const std::string& user : std::vector<std::string>{"mallory", CurrentUser()}) {
      const auto job = Ipp("Get-Job-Attributes", " ATTR integer job-id " + std::to_string(job_id) +
                                                     "\n ATTR name requesting-user-name " + user +
                                                     "\n ATTR keyword requested-attributes all");
      // An error answer would hold none of the texts and pass the search below, so the request
      // must have succeeded. The output also shows the request, but that names just "all" and
      // cannot match by itself.
      ASSERT_EQ(job.exit_status, 0) << job.out;
      for (const std::string& text : hidden) {
        EXPECT_EQ(job.out.find(text), std::string::npos) << user << " sees " << text;
      }
    }
    EXPECT_EQ(server_->Log().find(values.front()), std::string::npos);
    for (const auto& entry : fs::recursive_directory_iterator(server_->dir() / "home")) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      EXPECT_EQ(text.str().find(values.front()), std::string::npos) << entry.path();
    }
  }

  // Waits until the printer advertises job-password or not, as wanted; the attributes seen.
  static std::multimap<std::string, std::string> AttributesWhen(bool with_password);

  static int JobId(const std::string& ipptool_out) {
    // The searched text is 19 characters long, so the number starts 19 after the match and atoi
    // stops at the end of its line. Without a match the result is 0, which is no valid IPP job ID.
    const std::size_t at = ipptool_out.find("job-id (integer) = ");
    return at == std::string::npos ? 0 : std::atoi(ipptool_out.c_str() + at + 19);
  }

  static AppServer* server_;
  static bool started_;
  static std::string start_error_;
};

AppServer* PrinterAppTest::server_ = nullptr;
bool PrinterAppTest::started_ = false;
std::string PrinterAppTest::start_error_;

// Top-level attribute lines of ipptool -v output: name to value text.
std::multimap<std::string, std::string> Attributes(const std::string& out) {
  // A multimap keeps a name that comes twice; AdvertisesThePpdsCapabilitiesOnce depends on seeing
  // both entries.
  std::multimap<std::string, std::string> attrs;
  // The response only: ipptool shows the request's attributes first.
  const std::size_t received = out.find("RECEIVED");
  std::istringstream lines(received == std::string::npos ? out : out.substr(received));
  std::string line;
  while (std::getline(lines, line)) {
    // Exactly eight spaces mark a top-level attribute; deeper lines are members of a collection
    // and are skipped. A line of just eight spaces is no problem, since line[8] is then the
    // string's terminating zero and the search for the parentheses fails.
    if (line.rfind("        ", 0) != 0 || line[8] == ' ') continue;
    const std::size_t paren = line.find(" (");
    const std::size_t eq = line.find(") = ");
    // The name ends at the first " (" and the value starts after the first ") = ". For example
    // "sides-supported (1setOf keyword) = one-sided" gives the name sides-supported and the value
    // one-sided, whatever the type between them says.
    if (paren == std::string::npos || eq == std::string::npos) continue;
    attrs.emplace(line.substr(8, paren - 8), line.substr(eq + 4));
  }
  return attrs;
}

TEST_F(PrinterAppTest, AdvertisesThePpdsCapabilitiesOnce) {
  const auto run = Ipp("Get-Printer-Attributes", " ATTR keyword requested-attributes all");
  ASSERT_EQ(run.exit_status, 0) << run.out;
  const auto attrs = Attributes(run.out);
  // A missing attribute gives an empty string. A check that a value is not in it would then pass,
  // so the absent trays below are tested next to one that must be present in the same attribute.
  const auto value = [&](const std::string& name) {
    const auto it = attrs.find(name);
    return it == attrs.end() ? std::string() : it->second;
  };
  std::set<std::string> seen;
  // insert reports false for a name already in the set, which is how an attribute sent twice shows
  // up.
  for (const auto& [name, text] : attrs) EXPECT_TRUE(seen.insert(name).second) << name << " twice";
  const std::string formats = value("document-format-supported");
  for (const char* format : {"application/postscript", "application/pdf", "image/pwg-raster",
                             "image/urf", "image/jpeg", "image/png"}) {
    EXPECT_NE(formats.find(format), std::string::npos) << format;
  }
  EXPECT_NE(value("media-supported").find("iso_a4_210x297mm"), std::string::npos);
  EXPECT_NE(value("media-supported").find("na_letter_8.5x11in"), std::string::npos);
  EXPECT_EQ(value("sides-supported"), "one-sided,two-sided-long-edge,two-sided-short-edge");
  // The PPD's default units: a staple finisher (no booklet tray), no perfect binder.
  EXPECT_NE(value("output-bin-supported").find("finisher-tray"), std::string::npos);
  EXPECT_EQ(value("output-bin-supported").find("booklet-tray"), std::string::npos);
  EXPECT_EQ(value("output-bin-supported").find("binder-tray"), std::string::npos);
  // The longest PIN taken, in characters; the refusal tests send one of nine.
  EXPECT_EQ(value("job-password-supported"), "8");
  // The full list depends on the hard disk: WithoutAHardDiskThereIsNoHeldPrint expects it to
  // shrink to normal,spool.
  EXPECT_EQ(value("print-mode-t4410-supported"), "normal,spool,hold,hold-print");
  EXPECT_EQ(value("text-screen-supported"), "1-dot,2-dot,1-line,2-line,stochastic");
  EXPECT_EQ(value("color-config-default"), "device");
  // Finishings beyond PAPPL's three as templates, and presets made from the PPD.
  EXPECT_NE(value("finishings-col-database").find("{finishing-template=staple-top-left}"),
            std::string::npos);
  EXPECT_NE(value("job-presets-supported").find("{preset-name=hold print-mode-t4410=hold}"),
            std::string::npos);
}

TEST_F(PrinterAppTest, PinInTheOperationGroupHoldsTheJobBehindItsEnvelope) {
  const auto run = PrintJob("pinjob",
                            " ATTR octetString job-password 7q3Z\n"
                            " ATTR keyword job-password-encryption none",
                            " ATTR name job-account-id acct42\n"
                            " ATTR name job-accounting-user-id quentin");
  ASSERT_EQ(run.exit_status, 0) << run.out;
  // The answer to Print-Job says that the job was accepted, not that it was printed, so the stream
  // has to be waited for.
  const auto stream = server_->WaitForJob("pinjob", 30);
  ASSERT_TRUE(stream) << server_->Log();
  EXPECT_EQ(e2e::PjlLineValue(*stream, "@PJL SET HOLD = "), "VQHOLD");
  const auto key = e2e::PjlLineValue(*stream, "@PJL SET HOLDKEY2 = ");
  // Asserted because the next line dereferences it; without a HOLDKEY2 line there is nothing to
  // open.
  ASSERT_TRUE(key);
  // The PIN is compared after opening the envelope with the test's keys. This shows that the
  // server sealed it for the material it was given and that nothing was lost on the way.
  EXPECT_EQ(Material().Open(*key), "7q3Z");
  // The account ID travels as VQSECTIONNAME and the accounting user as VQUSERNAME, not the user
  // who sent the job.
  EXPECT_EQ(e2e::PjlLineValue(*stream, "@PJL SET VQSECTIONNAME = "), "acct42");
  EXPECT_EQ(e2e::PjlLineValue(*stream, "@PJL SET VQUSERNAME = "), "quentin");

  // Runs after the stream was written, so whatever the app stored or logged while printing the job
  // is searched as well.
  ExpectSecretsHidden(JobId(run.out), {"7q3Z", "acct42", "quentin"});
}

TEST_F(PrinterAppTest, SubmitWithAPinIsTakenInAsFromAnIppClient) {
  const fs::path file = WriteFile("submitted.ps", kDocument);
  const auto run =
      server_->Command({"submit", "-d", "t4410", "-t", "submitpin", "-o", "job-password=5c8K", "-o",
                        "job-account-id=acct77 job-accounting-user-id=ursula", "-o",
                        "text-screen=2-line media-source=tray-2", file.string()});
  ASSERT_EQ(run.exit_status, 0) << run.out;
  const auto stream = server_->WaitForJob("submitpin", 30);
  ASSERT_TRUE(stream) << server_->Log();
  EXPECT_EQ(e2e::PjlLineValue(*stream, "@PJL SET HOLD = "), "VQHOLD");
  const auto key = e2e::PjlLineValue(*stream, "@PJL SET HOLDKEY2 = ");
  ASSERT_TRUE(key);
  EXPECT_EQ(Material().Open(*key), "5c8K");
  EXPECT_EQ(e2e::PjlLineValue(*stream, "@PJL SET VQSECTIONNAME = "), "acct77");
  EXPECT_EQ(e2e::PjlLineValue(*stream, "@PJL SET VQUSERNAME = "), "ursula");
  // The job's other options still reach it.
  EXPECT_NE(stream->find("*TextScreen 2Line"), std::string::npos);
  EXPECT_NE(stream->find("*InputSlot Tray2"), std::string::npos);
  // Takes the number after the last hyphen in submit's output, so text ending in "-12" gives job
  // 12. Without a hyphen rfind returns npos, adding 1 wraps to 0, and the whole output is read as
  // the number.
  ExpectSecretsHidden(std::atoi(run.out.substr(run.out.rfind('-') + 1).c_str()),
                      {"5c8K", "acct77", "ursula"});

  // Values the printer cannot hold are refused before anything is written.
  struct Case {
    std::string name, options, message;
  };
  // The message names the offending option. The account here has 16 characters and the PIN nine;
  // the third row pairs an acceptable PIN with a bad vendor option, so one bad value is enough to
  // refuse the job.
  const std::vector<Case> cases = {
      {"submitbadaccount", "job-account-id=acct-42-too-long", "job-account-id"},
      {"submitbadpin", "job-password=123456789", "job-password"},
      {"submitbadvendor", "job-password=1234 text-screen=no-such-screen", "text-screen"},
  };
  for (const Case& c : cases) {
    const auto refused =
        server_->Command({"submit", "-d", "t4410", "-t", c.name, "-o", c.options, file.string()});
    EXPECT_NE(refused.exit_status, 0) << c.name << ": " << refused.out;
    EXPECT_NE(refused.out.find(c.message), std::string::npos) << c.name << ": " << refused.out;
  }
  // A missing output proves nothing while the printer may still be busy. Waiting for a job sent
  // after the refused ones settles it.
  ASSERT_EQ(PrintJob("aftersubmits", "", "").exit_status, 0);
  ASSERT_TRUE(server_->WaitForJob("aftersubmits", 30));
  for (const Case& c : cases) EXPECT_FALSE(server_->HasOutput(c.name)) << c.name;
}

TEST_F(PrinterAppTest, RefusedValuesAndConflictsWriteNothing) {
  struct Case {
    std::string name, operation_attrs, job_attrs, message;
  };
  // The PIN goes into the operation attributes, where IPP puts it, and the other values into the
  // job's. In the last row both values are supported by themselves and just their combination is
  // refused, with the PPD option in the message.
  const std::vector<Case> cases = {
      {"badaccount", "", " ATTR name job-account-id acct-42-too-long", "job-account-id"},
      {"badpin", " ATTR octetString job-password 123456789", "", "job-password"},
      {"badbin", "", " ATTR keyword output-bin no-such-bin", "output-bin"},
      {"badvendor", "", " ATTR keyword text-screen no-such-screen", "text-screen"},
      {"conflict", "",
       " ATTR keyword sides two-sided-long-edge\n"
       " ATTR collection media-col {\n  MEMBER keyword media-type transparency\n }",
       "Duplex"},
  };
  for (const Case& c : cases) {
    // With two STATUS lines ipptool is content with either, so its exit status 0 here means that
    // the job was refused in one of these two ways.
    const auto run =
        PrintJob(c.name, c.operation_attrs, c.job_attrs, kDocument, "application/postscript",
                 "STATUS client-error-attributes-or-values-not-supported\n STATUS "
                 "client-error-conflicting-attributes");
    EXPECT_EQ(run.exit_status, 0) << c.name << ": " << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << c.name << ": " << run.out;
  }
  // Sends the conflicting job again to see that the message names the other option of the pair as
  // well. The job's name is the same, so the check for missing output below covers both attempts.
  EXPECT_NE(PrintJob("conflict", "",
                     " ATTR keyword sides two-sided-long-edge\n"
                     " ATTR collection media-col {\n  MEMBER keyword media-type transparency\n }",
                     kDocument, "application/postscript", "")
                .out.find("MediaType"),
            std::string::npos);
  // Jobs are printed in order: once a later job is written, none of these was.
  ASSERT_EQ(PrintJob("afterrefusals", "", "").exit_status, 0);
  ASSERT_TRUE(server_->WaitForJob("afterrefusals", 30));
  for (const Case& c : cases) EXPECT_FALSE(server_->HasOutput(c.name)) << c.name;
}

// What desktop clients send through a CUPS driverless queue (PWG keywords, media-source auto,
// one-copy finishings) and the older names reach the PPD's choices.
TEST_F(PrinterAppTest, StandardKeywordsAndFinishingsReachThePpdsChoices) {
  const auto attrs =
      Attributes(Ipp("Get-Printer-Attributes", " ATTR keyword requested-attributes all").out);
  const auto value = [&](const std::string& name) {
    const auto it = attrs.find(name);
    return it == attrs.end() ? std::string() : it->second;
  };
  // The exact list, in order. The older names, such as coated, are not in it, yet the jobs below
  // may still use them.
  EXPECT_EQ(value("media-type-supported"),
            "stationery,stationery-recycled,stationery-coated,photographic-glossy,transparency,"
            "labels,envelope,tab-stock");
  EXPECT_NE(value("media-source-supported").find("by-pass-tray"), std::string::npos);

  // IPP has the tray and the paper type as members of media-col, so they are sent inside the
  // collection and not as attributes of the job.
  const auto media_col = [](const std::string& source, const std::string& type) {
    return " ATTR collection media-col {\n  MEMBER keyword media-source " + source +
           "\n  MEMBER keyword media-type " + type + "\n }";
  };
  struct Case {
    std::string name, job_attrs;
    std::vector<std::string> features;
  };
  // The first two rows must give the same choices from the standard and the older names. The third
  // has auto come out as the first tray. The staple rows also expect Collate True, although a
  // single copy is sent and nothing is said about collation.
  const std::vector<Case> cases = {
      {"pwgnames",
       media_col("by-pass-tray", "stationery-coated"),
       {"*InputSlot BypassTray", "*MediaType Coated"}},
      {"oldnames",
       media_col("bypass-tray", "coated"),
       {"*InputSlot BypassTray", "*MediaType Coated"}},
      {"gtkdefaults", media_col("auto", "stationery"), {"*InputSlot Tray1", "*MediaType Plain"}},
      {"staplecopy", " ATTR enum finishings 4", {"*Staple 1UpperLeft", "*Collate True"}},
      {"stapletopright", " ATTR enum finishings 22", {"*Staple 1UpperRight", "*Collate True"}},
      {"punchjob", " ATTR enum finishings 5", {"*Punch 2HoleLeft"}},
  };
  // The jobs are all sent before the first is waited for, so their attributes must also stay with
  // the right job while they queue.
  for (const Case& c : cases) {
    const auto run = PrintJob(c.name, "", c.job_attrs);
    EXPECT_EQ(run.exit_status, 0) << c.name << ": " << run.out;
  }
  const fs::path file = WriteFile("finishings.ps", kDocument);
  // The submit command takes finishings by name where the IPP rows above use numbers; both must
  // end in the same feature code.
  for (const char* finishing : {"punch", "staple"}) {
    const auto run =
        server_->Command({"submit", "-d", "t4410", "-t", std::string("submit") + finishing, "-o",
                          std::string("finishings=") + finishing, file.string()});
    EXPECT_EQ(run.exit_status, 0) << run.out;
  }
  std::vector<Case> all = cases;
  // These two were sent by the submit command above, so their attributes stay empty; from here on
  // just the name and the expected features are used.
  all.push_back({"submitpunch", "", {"*Punch 2HoleLeft"}});
  all.push_back({"submitstaple", "", {"*Staple 1UpperLeft", "*Collate True"}});
  for (const Case& c : all) {
    const auto stream = server_->WaitForJob(c.name, 30);
    ASSERT_TRUE(stream) << c.name << "\n" << server_->Log();
    for (const std::string& feature : c.features) {
      // The line's end is part of the searched text, so a longer choice that starts the same way
      // does not pass for the expected one.
      EXPECT_NE(stream->find("%%BeginFeature: " + feature + "\n"), std::string::npos)
          << c.name << ": " << feature;
    }
  }
}

// The feature code libcups writes for the PPD marked with options, as the app's setup must hold.
std::string FeatureCode(const std::map<std::string, std::string>& options) {
  ppd_file_t* ppd = ppdOpenFile(VQ_T4410_PPD_PATH);
  // The defaults have to be marked first: marking them after the options would put the defaults
  // back. ppdMarkOption then replaces the choice for its keyword.
  ppdMarkDefaults(ppd);
  for (const auto& [keyword, choice] : options) ppdMarkOption(ppd, keyword.c_str(), choice.c_str());
  std::string code;
  // The document section comes before the any-setup one. The result is compared byte for byte, so
  // another order would fail even with the same features in it.
  for (ppd_section_t section : {PPD_ORDER_DOCUMENT, PPD_ORDER_ANY}) {
    // ppdEmitString returns null when the section has no code, and otherwise a string the caller
    // must free. free accepts null, so one call covers both cases.
    char* text = ppdEmitString(ppd, section, 0.0);
    if (text) code += text;
    std::free(text);
  }
  ppdClose(ppd);
  return code;
}

TEST_F(PrinterAppTest, SameBytesAsVQFilterForTheSameJob) {
  // A document that says it has two pages: one of a single page is printed one-sided whatever
  // the job's sides, as pstops prints it.
  std::string two_pages = kDocument;
  // The replaced text is 10 characters long. Just the header claims two pages; the body still has
  // one.
  two_pages.replace(two_pages.find("%%Pages: 1"), 10, "%%Pages: 2");
  const auto run = PrintJob("samebytes", "",
                            " ATTR keyword sides two-sided-long-edge\n"
                            " ATTR keyword print-mode-t4410 hold-print\n"
                            " ATTR keyword hold-loc-t4410 controller\n"
                            " ATTR keyword text-screen 2-line\n"
                            " ATTR keyword color-config none",
                            two_pages);
  ASSERT_EQ(run.exit_status, 0) << run.out;
  const auto stream = server_->WaitForJob("samebytes", 30);
  ASSERT_TRUE(stream) << server_->Log();

  // The same choices as in the job above, under their PPD names: two-sided-long-edge is
  // DuplexNoTumble and hold-print is HoldPrint. A change to one list needs the matching change in
  // the other.
  const std::map<std::string, std::string> options = {{"Duplex", "DuplexNoTumble"},
                                                      {"PrintModeT4410", "HoldPrint"},
                                                      {"HoldLocT4410", "Controller"},
                                                      {"TextScreen", "2Line"},
                                                      {"ColorConfig", "None"}};
  std::string document = two_pages;
  const std::string setup_line = "%%BeginSetup\n";
  // The filter is fed what a CUPS queue would give it, a document with the options' feature code
  // already in its setup section, while the app received the plain document and had to add that
  // code itself.
  document.insert(document.find(setup_line) + setup_line.size(), FeatureCode(options));
  const fs::path input = WriteFile("samebytes-expected.ps", document);
  std::string option_text;
  for (const auto& [keyword, choice] : options) option_text += keyword + "=" + choice + " ";
  testsupport::RunOptions run_options;
  run_options.environment = {{"PPD", VQ_T4410_PPD_PATH}};
  // These are the arguments of a CUPS filter: job ID, user, title, copies, options and file, with
  // the PPD named in the environment. User and title repeat those of the IPP job, so that lines
  // made from them agree.
  const auto filter = testsupport::RunProgram(
      {VQ_FILTER_PATH, "1", CurrentUser(), "samebytes", "1", option_text, input.string()},
      run_options);
  ASSERT_EQ(filter.exit_status, 0) << filter.err;
  EXPECT_EQ(*stream, filter.out);
}

// The Printer Application and vqdialog print go through one job pipeline: the same choices, made
// as IPP attributes and as the dialog's clicks, give the same bytes.
TEST_F(PrinterAppTest, SameBytesAsVqdialogPrintForTheSameChoices) {
  // Two real pages, because a document of one page would be printed one-sided and the two-sided
  // rows would compare nothing of interest. There is also no setup section, unlike in kDocument.
  const std::string document =
      "%!PS-Adobe-3.0\n%%Pages: 2\n%%EndComments\n%%BeginProlog\n%%EndProlog\n%%Page: 1 1\n"
      "(first) show showpage\n%%Page: 2 2\n(second) show showpage\n%%EOF\n";
  struct Case {
    std::string job;
    std::string attributes;           // the IPP client's
    std::vector<std::string> dialog;  // the same choices in vqdialog
  };
  // A row says the same thing twice, once as IPP attributes and once as dialog arguments. Together
  // they cover paper size, both ways of binding, and the printer's own options.
  const std::vector<Case> cases = {
      {"pipeline-a3-long",
       " ATTR keyword sides two-sided-long-edge\n ATTR keyword media iso_a3_297x420mm",
       {"--duplex", "long", "--paper", "A3"}},
      {"pipeline-held-screens",
       " ATTR keyword print-mode-t4410 hold-print\n ATTR keyword hold-loc-t4410 controller\n"
       " ATTR keyword text-screen 2-line\n ATTR keyword color-config none",
       {"--choose", "PrintModeT4410=HoldPrint", "--choose", "HoldLocT4410=Controller", "--choose",
        "TextScreen=2Line", "--choose", "ColorConfig=None"}},
      {"pipeline-letter-short",
       " ATTR keyword sides two-sided-short-edge\n ATTR keyword media na_letter_8.5x11in",
       {"--duplex", "short", "--paper", "Letter"}},
  };
  const fs::path input = WriteFile("pipeline.ps", document);
  for (const Case& c : cases) {
    ASSERT_EQ(PrintJob(c.job, "", c.attributes, document).exit_status, 0) << c.job;
    const auto stream = server_->WaitForJob(c.job, 30);
    ASSERT_TRUE(stream) << server_->Log();

    const fs::path out = server_->dir() / (c.job + ".prn");
    // The dialog collates by default; an IPP job leaves the PPD's Collate as it is (False).
    std::vector<std::string> argv = {VQ_TEST_VQDIALOG, "--collate", "off"};
    argv.insert(argv.end(), c.dialog.begin(), c.dialog.end());
    // The elements are all written as std::string because a braced list in a range-for needs one
    // common type. Title and user are those of the IPP job, as the outputs are compared whole.
    for (const std::string& arg :
         {std::string("--title"), c.job, std::string("print"), input.string(), std::string("-o"),
          out.string(), std::string("--user"), CurrentUser()}) {
      argv.push_back(arg);
    }
    testsupport::RunOptions run_options;
    // With a home and a cache folder of its own, the dialog does not pick up settings from the
    // home of whoever runs the tests.
    run_options.environment = {{"HOME", (server_->dir() / "dialog-home").string()},
                               {"XDG_CACHE_HOME", (server_->dir() / "dialog-cache").string()}};
    const auto dialog = testsupport::RunProgram(argv, run_options);
    ASSERT_EQ(dialog.exit_status, 0) << c.job << "\n" << dialog.err;
    std::ifstream in(out, std::ios::binary);
    std::stringstream printed;
    printed << in.rdbuf();
    EXPECT_EQ(*stream, printed.str()) << c.job;
  }
}

TEST_F(PrinterAppTest, PageRangesAndCopiesAreDoneAsPstopsWould) {
  // Each page shows a different word, so the stream tells which pages were kept.
  const std::string document =
      "%!PS-Adobe-3.0\n%%Pages: 3\n%%EndComments\n%%Page: 1 1\n(first) show showpage\n"
      "%%Page: 2 2\n(second) show showpage\n%%Page: 3 3\n(third) show showpage\n"
      "%%Trailer\n%%EOF\n";
  ASSERT_EQ(PrintJob("ranged", "",
                     " ATTR rangeOfInteger page-ranges 2-2\n ATTR integer copies 2\n"
                     " ATTR keyword multiple-document-handling "
                     "separate-documents-uncollated-copies",
                     document)
                .exit_status,
            0);
  const auto stream = server_->WaitForJob("ranged", 30);
  ASSERT_TRUE(stream) << server_->Log();
  EXPECT_EQ(stream->find("(first)"), std::string::npos);
  // Page 2 keeps its own label and is followed straight by the trailer, so nothing of page 3 is
  // left between them.
  EXPECT_NE(stream->find("%%Page: 2 2\n(second) show showpage\n%%Trailer"), std::string::npos);
  EXPECT_EQ(stream->find("(third)"), std::string::npos);
  // Both copies are asked of the printer by this one request, with Collate false coming from the
  // uncollated document handling.
  EXPECT_NE(stream->find("<</NumCopies 2/Collate false>>setpagedevice"), std::string::npos);
}

// A one-page PWG raster of width x height pixels at dpi (sRGB, or grey), every byte 0x80, written
// with libcups.
std::string PwgRaster(const fs::path& path, unsigned width, unsigned height, unsigned dpi,
                      bool gray = false) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  cups_raster_t* raster = cupsRasterOpen(fd, CUPS_RASTER_WRITE_PWG);
  cups_page_header2_t header;
  // Initialised as an A4 page first, to have the fields PWG raster requires, then given its real
  // size below. That way a page can be made larger than any paper the library knows.
  cupsRasterInitPWGHeader(&header, pwgMediaForPWG("iso_a4_210x297mm"), gray ? "sgray_8" : "srgb_8",
                          static_cast<int>(dpi), static_cast<int>(dpi), "one-sided", nullptr);
  header.cupsWidth = width;
  header.cupsHeight = height;
  // One byte a pixel for grey and three for sRGB, so a colour line of 620 pixels has 1860 bytes.
  header.cupsBytesPerLine = width * (gray ? 1 : 3);
  // Page size in points, rounded down: 620 pixels at 75 dpi give 620 * 72 / 75 = 595.
  header.PageSize[0] = width * 72 / dpi;
  header.PageSize[1] = height * 72 / dpi;
  cupsRasterWriteHeader2(raster, &header);
  // One line is kept and written for every row. PWG raster is run-length compressed and identical
  // rows are folded together, so even 30000 x 30000 pixels, 900 million bytes unpacked, make a
  // small file.
  std::vector<unsigned char> line(header.cupsBytesPerLine, 0x80);
  for (unsigned y = 0; y < header.cupsHeight; ++y) {
    cupsRasterWritePixels(raster, line.data(), header.cupsBytesPerLine);
  }
  // cupsRasterClose leaves the descriptor open, since it was opened here, so it is closed
  // separately before the file is read back.
  cupsRasterClose(raster);
  close(fd);
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first image of a printer stream decoded by Python's own ASCII85 and zlib, its PNG Up
// predictor undone: "ROWS FIRST-SIX-BYTES-IN-HEX", or what went wrong.
std::string DecodedImage(const fs::path& stream_file) {
  // A row is one predictor byte, which must be 2 for Up, and then Colors * Columns bytes that hold
  // the difference from the row above, modulo 256. The first row is added to zeros. For an even
  // page of 0x80 the first row is therefore stored as 80 and later ones as 00, and both decode to
  // 80.
  const std::string script =
      "import base64, re, sys, zlib\n"
      "data = open(sys.argv[1], 'rb').read()\n"
      "m = re.search(rb'/Colors (\\d+)/BitsPerComponent 8/Columns (\\d+)>>/FlateDecode "
      "filter>>image\\n', data)\n"
      "end = data.index(b'~>', m.end())\n"
      "raw = zlib.decompress(base64.a85decode(data[m.end():end + 2], adobe=True))\n"
      "width = int(m.group(1)) * int(m.group(2))\n"
      "rows, prev = [], bytes(width)\n"
      "for i in range(0, len(raw), width + 1):\n"
      "    assert raw[i] == 2\n"
      "    prev = bytes((a + b) & 255 for a, b in zip(raw[i + 1:i + 1 + width], prev))\n"
      "    rows.append(prev)\n"
      "print(len(rows), rows[0][:6].hex())\n";
  const auto run = AppServer::Run({"python3", "-c", script, stream_file.string()});
  // On failure the script's whole output is returned, so the comparison in the test shows the
  // Python error in place of the expected text.
  return run.exit_status == 0 ? run.out.substr(0, run.out.find('\n')) : run.out + run.err;
}

TEST_F(PrinterAppTest, PdfAndPwgRasterJobsPrintAsPostScript) {
  ASSERT_EQ(PrintJob("pdfjob", "", "", testsupport::OnePagePdf(), "application/pdf").exit_status,
            0);
  const auto pdf = server_->WaitForJob("pdfjob", 60);
  ASSERT_TRUE(pdf) << server_->Log();
  // rfind with position 0 tests the beginning of the stream: the printer's exit sequence must be
  // its very first bytes, with PJL straight after it.
  EXPECT_EQ(pdf->rfind("\x1b%-12345X@PJL", 0), 0u);
  // The PostScript must follow the language switch at once, without a line between them.
  EXPECT_NE(pdf->find("@PJL ENTER LANGUAGE = POSTSCRIPT\n%!PS-Adobe"), std::string::npos);
  EXPECT_NE(pdf->find("%%BeginFeature: *PageSize A4"), std::string::npos);

  // The PPD's language level 3: the image's rows compressed with Flate.
  const std::string raster = PwgRaster(server_->dir() / "page.pwg", 620, 877, 75);
  ASSERT_EQ(PrintJob("rasterjob", "", "", raster, "image/pwg-raster").exit_status, 0);
  const auto image = server_->WaitForJob("rasterjob", 60);
  ASSERT_TRUE(image) << server_->Log();
  EXPECT_NE(image->find("@PJL ENTER LANGUAGE = POSTSCRIPT\n%!PS-Adobe"), std::string::npos);
  EXPECT_NE(image->find("%%Page: 1 1\n"), std::string::npos);
  EXPECT_NE(image->find("/DeviceRGB setcolorspace"), std::string::npos);
  // All 877 rows must have arrived, and the first six bytes are two RGB pixels of 0x80 each, so
  // the colours went through unchanged.
  EXPECT_EQ(DecodedImage(server_->output_dir() / "rasterjob.prn"), "877 808080808080");
}

// A photo at the job's print quality, its image compressed: print-quality normal prints at the
// lowest resolution. A raster page larger than any paper at the highest resolution is refused
// with nothing written; a large one that fits is bounded by the compression.
TEST_F(PrinterAppTest, PhotosAndRasterPagesAreBounded) {
  const fs::path photo = server_->dir() / "photo.jpg";
  {
    std::FILE* file = std::fopen(photo.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct jpeg{};
    jpeg_error_mgr errors{};
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    jpeg_stdio_dest(&jpeg, file);
    jpeg.image_width = 900;
    jpeg.image_height = 506;
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    // jpeg_set_defaults looks at the input colour space, so that has to be set before it; size and
    // components must be in place before compression starts.
    jpeg_set_defaults(&jpeg);
    jpeg_start_compress(&jpeg, TRUE);
    std::vector<unsigned char> row(900 * 3);
    // A fixed start value makes the same picture in every run, so the stream sizes measured below
    // can be compared from run to run.
    unsigned seed = 1;
    for (unsigned y = 0; y < 506; ++y) {
      for (unsigned x = 0; x < row.size(); ++x) {
        seed = seed * 1103515245 + 12345;  // noise over gradients, as in a photo
        // The sum can reach 254 + 126 + 31 = 411 and wraps at 256 in the cast, which adds hard
        // edges to the picture. Even colours would compress to almost nothing and say little about
        // the size limit.
        row[x] = static_cast<unsigned char>(x * 255 / row.size() + y / 4 + (seed >> 16) % 32);
      }
      JSAMPROW rows[] = {row.data()};
      // Writes one row and moves the library on to the next. All 506 announced rows must be
      // written before jpeg_finish_compress, which otherwise ends in an error.
      jpeg_write_scanlines(&jpeg, rows, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    // Closing flushes what stdio still holds, so it must come before the photo is read back below.
    std::fclose(file);
  }
  fs::permissions(photo, fs::perms::others_read, fs::perm_options::add);
  std::ifstream in(photo, std::ios::binary);
  std::stringstream jpeg_bytes;
  jpeg_bytes << in.rdbuf();

  struct Case {
    std::string name, job_attrs, document, format;
    std::string expected;          // in the stream; empty: the job is refused
    std::uintmax_t max_bytes = 0;  // the stream's bound
  };
  // 4960 x 7015 is A4 at 600 dpi: 210 / 25.4 * 600 is 4960.6. As plain RGB that would be about 104
  // million bytes, so the bound of 60 million needs the compression to work. The grey page of
  // 10000 x 10000 has 100 million bytes and must stay under 5 million. The last page is 30000 /
  // 1200 = 25 inches on each side.
  const std::vector<Case> cases = {
      {"photonormal", " ATTR enum print-quality 4", jpeg_bytes.str(), "image/jpeg",
       "<</HWResolution[600 600]>>", 60'000'000},
      {"photodefault", "", jpeg_bytes.str(), "image/jpeg", "/Width 4960/Height 7015/", 60'000'000},
      {"bigraster", "", PwgRaster(server_->dir() / "big.pwg", 10000, 10000, 1200, true),
       "image/pwg-raster", "/Width 10000/Height 10000/", 5'000'000},
      {"hugeraster", "", PwgRaster(server_->dir() / "huge.pwg", 30000, 30000, 1200, true),
       "image/pwg-raster", "", 0},
  };
  // One after another: PAPPL takes a raster job only while no other job prints.
  for (const Case& c : cases) {
    // No status is named for the page to be refused; the log and the missing output after the loop
    // decide about it.
    const auto run = PrintJob(c.name, "", c.job_attrs, c.document, c.format,
                              c.expected.empty() ? "" : "STATUS successful-ok");
    if (c.expected.empty()) continue;
    EXPECT_EQ(run.exit_status, 0) << c.name << ": " << run.out;
    const auto stream = server_->WaitForJob(c.name, 120);
    ASSERT_TRUE(stream) << c.name << "\n" << server_->Log();
    EXPECT_NE(stream->find(c.expected), std::string::npos) << c.name;
    EXPECT_LT(stream->size(), c.max_bytes) << c.name;
    std::cout << c.name << ": " << stream->size() << " bytes\n";
  }
  // The refused page: nothing written, the job aborted with the reason.
  ASSERT_EQ(PrintJob("afterbigpages", "", "").exit_status, 0);
  // Waiting for this later job makes sure that the printer is done with the refused page before
  // its output and log line are looked for.
  ASSERT_TRUE(server_->WaitForJob("afterbigpages", 60));
  EXPECT_FALSE(server_->HasOutput("hugeraster"));
  EXPECT_NE(server_->Log().find("Raster page 30000x30000 refused"), std::string::npos);
}

// A Letter PDF sent for A4 comes out on A4, shrunk to fit unless print-scaling says otherwise.
TEST_F(PrinterAppTest, PdfFollowsTheJobsMediaAndPrintScaling) {
  const std::string letter = testsupport::OnePagePdf(612, 792);
  struct Case {
    std::string name, scaling, page_setup;
  };
  // A4 is 595 x 842 points and Letter 612 x 792. Fitting takes the smaller ratio, 595 / 612 =
  // 0.972222; the height becomes 770, which leaves (842 - 770) / 2 = 36 below. Unscaled, the page
  // is centred: (595 - 612) / 2 = -8.5 and (842 - 792) / 2 = 25.
  const std::vector<Case> cases = {
      {"letterauto", "auto", "0 36 translate\n0.972222 0.972222 scale\n"},
      {"letterfit", "fit", "0 36 translate\n0.972222 0.972222 scale\n"},
      {"letternone", "none", "-8.5 25 translate\n"},
  };
  for (const Case& c : cases) {
    const auto run =
        PrintJob(c.name, "",
                 " ATTR keyword media iso_a4_210x297mm\n ATTR keyword print-scaling " + c.scaling,
                 letter, "application/pdf");
    EXPECT_EQ(run.exit_status, 0) << c.name << ": " << run.out;
    // Each job printed before the next is sent.
    const auto stream = server_->WaitForJob(c.name, 60);
    ASSERT_TRUE(stream) << c.name << "\n" << server_->Log();
    EXPECT_NE(stream->find("%%DocumentMedia: A4 595 842"), std::string::npos) << c.name;
    EXPECT_NE(stream->find("%%BeginFeature: *PageSize A4\n"), std::string::npos) << c.name;
    // The searched text runs on from pdfStartPage, so the expected transformation must be the
    // first thing done on the page.
    EXPECT_NE(stream->find("pdfStartPage\n" + c.page_setup), std::string::npos) << c.name;
  }
}

// A conversion past its time or memory limit ends the job with the reason and prints nothing.
TEST_F(PrinterAppTest, PdfConversionsStayWithinTheirLimits) {
  const fs::path slow = server_->dir() / "slow-bin";
  fs::create_directory(slow);
  // Stands in for the real converter and takes far longer than the limit. exec puts sleep in the
  // shell's place, so stopping the process the app started leaves no sleep behind.
  std::ofstream(slow / "pdftops") << "#!/bin/sh\nexec sleep 60\n";
  fs::permissions(slow, fs::perms::all & ~fs::perms::others_write & ~fs::perms::group_write);
  fs::permissions(slow / "pdftops", fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
  struct Case {
    std::vector<std::pair<std::string, std::string>> environment;
    std::string option, message;
  };
  // In the first row the slow program's folder leads the PATH and so hides the real pdftops; the
  // rest of the PATH stays, since the script needs sleep from it. The second row keeps the
  // environment and runs into the memory limit instead.
  const std::vector<Case> cases = {
      {{{"PATH", slow.string() + ":" + std::getenv("PATH")}},
       "conversion-time-limit=2",
       "pdftops took longer than the conversion time limit (2 s)"},
      {{}, "conversion-memory-limit=1", "within the conversion memory limit, 1 MB"},
  };
  for (const Case& c : cases) {
    // The limits are options of the server's start, so each case needs a server of its own, which
    // goes away at the end of the round.
    AppServer limited;
    std::string error;
    ASSERT_TRUE(limited.Start(c.environment, error, {c.option})) << error;
    const fs::path pdf = WriteFile("limited.pdf", testsupport::OnePagePdf());
    const auto run = limited.Command({"submit", "-d", "t4410", "-t", "limitedpdf", pdf.string()});
    // Submitting succeeds in both cases: the conversion fails later, which is why the reason is
    // looked for in the log.
    EXPECT_EQ(run.exit_status, 0) << run.out;
    std::string log;
    // Polls for about 10 seconds. That is well over the 2 second limit but well under the script's
    // 60, so the message cannot come from a conversion that simply ran to its end.
    for (int i = 0; i < 100 && log.find(c.message) == std::string::npos; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      log = limited.Log();
    }
    EXPECT_NE(log.find(c.message), std::string::npos) << c.option << "\n" << log;
    EXPECT_FALSE(limited.HasOutput("limitedpdf")) << c.option;
  }
}

TEST_F(PrinterAppTest, OnlyTheOwnerMayCancelOrReleaseAHeldJob) {
  // The hold keeps the job from being printed, so it is still there to be cancelled or released
  // when the requests below arrive.
  const auto held = PrintJob("heldjob", "", " ATTR keyword job-hold-until indefinite");
  ASSERT_EQ(held.exit_status, 0) << held.out;
  const std::string job = " ATTR integer job-id " + std::to_string(JobId(held.out));
  const auto reasons = Attributes(
      Ipp("Get-Job-Attributes", job + "\n ATTR keyword requested-attributes job-state-reasons")
          .out);
  const auto reason = reasons.find("job-state-reasons");
  ASSERT_NE(reason, reasons.end());
  EXPECT_EQ(reason->second, "job-hold-until-specified");
  // Refused before PAPPL answers: an HTTP 403, which ipptool shows as client-error-forbidden.
  for (const char* operation : {"Cancel-Job", "Release-Job"}) {
    const auto other = Ipp(operation, job + "\n ATTR name requesting-user-name mallory");
    // The request expects successful-ok by default, so a refusal makes ipptool itself fail. The
    // text is checked as well, because other errors would do the same.
    EXPECT_NE(other.exit_status, 0) << operation;
    EXPECT_NE(other.out.find("client-error-forbidden"), std::string::npos) << other.out;
  }
  // The owner's cancel can succeed just because the job is still there, which also shows that the
  // stranger's cancel had no effect.
  const auto owner = Ipp("Cancel-Job", job + "\n ATTR name requesting-user-name " + CurrentUser());
  EXPECT_EQ(owner.exit_status, 0) << owner.out;
  EXPECT_FALSE(server_->HasOutput("heldjob"));
}

std::multimap<std::string, std::string> PrinterAppTest::AttributesWhen(bool with_password) {
  std::multimap<std::string, std::string> attrs;
  // Polls up to 50 times, 200 ms apart, as a change of units need not show in the very next
  // answer. When the time runs out the last attributes seen are returned, and the caller's own
  // checks then fail on them.
  for (int i = 0; i < 50; ++i) {
    attrs = Attributes(Ipp("Get-Printer-Attributes", " ATTR keyword requested-attributes all").out);
    if ((attrs.count("job-password-supported") > 0) == with_password) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return attrs;
}

TEST_F(PrinterAppTest, WithoutAHardDiskThereIsNoHeldPrint) {
  // This changes the server shared by the suite, so the disk is put back at the end; the PIN tests
  // depend on it.
  const auto units = server_->Command({"units", "-d", "t4410", "-o", "OptionHardDisk=False"});
  ASSERT_EQ(units.exit_status, 0) << units.out;
  const auto attrs = AttributesWhen(false);
  EXPECT_EQ(attrs.count("job-password-supported"), 0u);
  const auto mode = attrs.find("print-mode-t4410-supported");
  ASSERT_NE(mode, attrs.end());
  EXPECT_EQ(mode->second, "normal,spool");
  // A PIN needs the disk to hold the job. Without one the job is refused outright rather than
  // printed with the PIN ignored.
  const auto refused =
      PrintJob("nodisk", " ATTR octetString job-password 1234", "", kDocument,
               "application/postscript", "STATUS client-error-attributes-or-values-not-supported");
  EXPECT_EQ(refused.exit_status, 0) << refused.out;
  // The stream's feature code names the units the printer has, as a PPD queue's would.
  ASSERT_EQ(PrintJob("nodiskjob", "", "").exit_status, 0);
  const auto stream = server_->WaitForJob("nodiskjob", 30);
  ASSERT_TRUE(stream) << server_->Log();
  EXPECT_NE(stream->find("%%BeginFeature: *OptionHardDisk False"), std::string::npos);

  ASSERT_EQ(server_->Command({"units", "-d", "t4410", "-o", "OptionHardDisk=True"}).exit_status, 0);
  // Waiting here does more than check: the next test starts when the printer advertises the PIN
  // again.
  EXPECT_EQ(AttributesWhen(true).count("job-password-supported"), 1u);
}

// The hidden CSRF token of the page's form, "" when there is none.
std::string SessionToken(const std::string& page) {
  // The quotes are part of the searched text. For value="ab12" the start lies just behind the
  // opening quote and the result, up to the next quote, is ab12.
  const std::string field = "name=\"session\" value=\"";
  const std::size_t at = page.find(field);
  if (at == std::string::npos) return {};
  const std::size_t start = at + field.size();
  return page.substr(start, page.find('"', start) - start);
}

TEST_F(PrinterAppTest, UnitsPageShowsAndSetsUnitsForAdministratorsOnly) {
  // Without an authentication service or a web password nobody administers over TCP; through
  // the local socket the server's own user (or root) does.
  EXPECT_EQ(server_->HttpGet("/units").rfind("HTTP/1.1 403", 0), 0u);
  const std::string list = server_->LocalHttpGet("/units");
  EXPECT_EQ(list.rfind("HTTP/1.1 200", 0), 0u) << list.substr(0, 200);
  EXPECT_NE(list.find("href=\"/units?printer=t4410\""), std::string::npos) << list;
  EXPECT_NE(server_->HttpGet("/").find("href=\"/units\""), std::string::npos);

  const std::string page = server_->LocalHttpGet("/units?printer=t4410");
  EXPECT_NE(page.find("<label for=\"OptionHardDisk\">Hard Disk:</label>"), std::string::npos)
      << page;
  EXPECT_NE(page.find("<option value=\"True\" selected>Installed</option>"), std::string::npos);
  EXPECT_NE(page.find("<option value=\"BookletFinisher\">Booklet Finisher</option>"),
            std::string::npos);
  const std::string token = SessionToken(page);
  ASSERT_FALSE(token.empty()) << page;

  // Reads the unit through the command line, not from the page under test, so a page that merely
  // claims a change is found out.
  const auto hard_disk = [] {
    const std::string units = server_->Command({"units", "-d", "t4410"}).out;
    return units.find("OptionHardDisk=True") != std::string::npos;
  };
  // A form without the page's token (another site's) changes nothing.
  for (const std::string& forged : {std::string(), "session=" + std::string(64, '0') + "&"}) {
    const std::string answer =
        server_->LocalHttpPost("/units", forged + "printer=t4410&OptionHardDisk=False");
    EXPECT_NE(answer.find("Invalid form submission."), std::string::npos) << answer;
    EXPECT_TRUE(hard_disk()) << forged;
  }

  // The page's own form changes the units as the units sub-command does.
  const std::string saved =
      server_->LocalHttpPost("/units", "session=" + token + "&printer=t4410&OptionHardDisk=False");
  EXPECT_NE(saved.find("Changes saved."), std::string::npos) << saved;
  EXPECT_NE(saved.find("<option value=\"False\" selected>Not Installed</option>"),
            std::string::npos);
  // Goes past the page's own word: the IPP side must follow the form too, as it does after the
  // units sub-command.
  const auto attrs = AttributesWhen(false);
  EXPECT_EQ(attrs.count("job-password-supported"), 0u);
  const auto mode = attrs.find("print-mode-t4410-supported");
  ASSERT_NE(mode, attrs.end());
  EXPECT_EQ(mode->second, "normal,spool");
  server_->LocalHttpPost("/units", "session=" + token + "&printer=t4410&OptionHardDisk=True");
  EXPECT_EQ(AttributesWhen(true).count("job-password-supported"), 1u);

  // With an authentication service, a client without credentials sees and changes nothing.
  AppServer guarded;
  std::string error;
  ASSERT_TRUE(guarded.Start({}, error, {"auth-service=login"})) << error;
  for (const std::string& answer :
       {guarded.HttpGet("/units?printer=t4410"),
        guarded.HttpPost("/units", "session=" + SessionToken(guarded.HttpGet("/units")) +
                                       "&printer=t4410&OptionHardDisk=False")}) {
    EXPECT_EQ(answer.rfind("HTTP/1.1 401", 0), 0u) << answer.substr(0, 200);
  }
  // Asked on the command line, since the web page cannot be read without credentials: the posted
  // form left the disk installed.
  EXPECT_NE(guarded.Command({"units", "-d", "t4410"}).out.find("OptionHardDisk=True"),
            std::string::npos);
}

// Basic credentials for the web interface: user and password, Base64-encoded by libcups.
std::string BasicAuthorization(const std::string& user, const std::string& password) {
  const std::string plain = user + ":" + password;
  // Base64 makes 4 characters of 3 bytes, so with the final zero there is room for 189 bytes of
  // user and password, plenty for what the tests use.
  char encoded[256];
  httpEncode64_2(encoded, sizeof encoded, plain.data(), static_cast<int>(plain.size()));
  return std::string("Basic ") + encoded;
}

TEST_F(PrinterAppTest, WithoutAnAuthServiceTheWebPasswordGuardsAdministrationPages) {
  // The password stays with the server it is set on. On the shared one it would turn the 403 that
  // the units page test expects into a 401.
  AppServer own;
  std::string error;
  ASSERT_TRUE(own.Start({}, error)) << error;
  // Closed over TCP until a password is set on the Security page, which the server's own user
  // sets through the local socket.
  for (const char* path : {"/units?printer=t4410", "/security", "/logs", "/logfile.txt"}) {
    EXPECT_EQ(own.HttpGet(path).rfind("HTTP/1.1 403", 0), 0u) << path;
  }
  const std::string security = own.LocalHttpGet("/security");
  ASSERT_EQ(security.rfind("HTTP/1.1 200", 0), 0u) << security.substr(0, 200);
  const std::string token = SessionToken(security);
  const std::string set = own.LocalHttpPost(
      "/security", "session=" + token + "&new_password=Corvel4410x&new_password2=Corvel4410x");
  EXPECT_NE(set.find("Password changed."), std::string::npos) << set;

  // With a password set the answer changes from 403 to 401: the page is no longer closed but asks
  // for credentials. The wrong password differs from the right one just in the case of a letter,
  // so the comparison must be exact.
  for (const char* path : {"/units?printer=t4410", "/security", "/logs"}) {
    EXPECT_EQ(own.HttpGet(path).rfind("HTTP/1.1 401", 0), 0u) << path;
    EXPECT_EQ(
        own.HttpGet(path, BasicAuthorization("admin", "corvel4410x")).rfind("HTTP/1.1 401", 0), 0u)
        << path;
    const std::string allowed = own.HttpGet(path, BasicAuthorization("admin", "Corvel4410x"));
    EXPECT_EQ(allowed.rfind("HTTP/1.1 200", 0), 0u) << path << ": " << allowed.substr(0, 300);
  }
  // A form sent without the password changes nothing.
  EXPECT_EQ(own.HttpPost("/units", "session=" + token + "&printer=t4410&OptionHardDisk=False")
                .rfind("HTTP/1.1 401", 0),
            0u);
  EXPECT_NE(own.Command({"units", "-d", "t4410"}).out.find("OptionHardDisk=True"),
            std::string::npos);
  // Printing stays open to everyone.
  EXPECT_EQ(own.HttpGet("/").rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(PrinterAppTest, WebPagesAnswerAndASecondServerOnThePortStops) {
  for (const char* path : {"/", "/t4410"}) {
    const std::string page = server_->HttpGet(path);
    EXPECT_EQ(page.rfind("HTTP/1.1 200", 0), 0u) << path << ": " << page.substr(0, 200);
    EXPECT_NE(page.find("ORVANE corvel PRESS T4410 Printer Application"), std::string::npos)
        << path;
  }
  // The second server must end by itself with an error status; a negative result would not count
  // as that.
  EXPECT_GT(server_->RunSecondServer(30), 0);
}

// Debian's IPP Everywhere test from ipptool's examples. Two checks fail on what PAPPL 1.3.1 itself
// advertises (one uri-security-supported value per listener URI, no overrides-supported and no
// printer-supply without supplies); everything else must pass.
TEST_F(PrinterAppTest, IppEverywhereTestPassesBeyondPapplsOwnGaps) {
  const fs::path document = WriteFile("everywhere.ps", kDocument);
  // Run without a check of the exit status, since ipptool reports failure as soon as one test
  // fails and two are expected to. The lines of its report are counted instead.
  const auto run =
      AppServer::Run({"ipptool", "-V", "2.0", "-t", "-f", document.string(), server_->printer_uri(),
                      "/usr/share/cups/ipptool/ipp-everywhere.test"});
  std::istringstream lines(run.out);
  std::string line;
  int passed = 0;
  std::vector<std::string> failed;
  while (std::getline(lines, line)) {
    if (line.find("[PASS]") != std::string::npos) ++passed;
    if (line.find("[FAIL]") != std::string::npos) failed.push_back(line);
  }
  std::cout << "ipp-everywhere.test: " << passed << " passed, " << failed.size() << " failed\n";
  // A run that stops early or cannot find its test file would report no failures, so a minimum of
  // passed tests is asked for as well.
  EXPECT_GE(passed, 11) << run.out;
  // A failed test is accepted by its name, so a new failure under another name still shows.
  for (const std::string& test : failed) {
    EXPECT_TRUE(test.find("Get-Printer-Attributes Operation (default)") != std::string::npos ||
                test.find("Required Operations and Attributes") != std::string::npos)
        << test << "\n"
        << run.out;
  }
}

}  // namespace
}  // namespace vq::apptest
