// The PJL job header for sets of job options, and the quoting of values inside PJL strings.
#include "filter/pjl-header.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

namespace vqfilter {
namespace {

// Parses option_text as CUPS does, writes the header to a stream in memory and returns its bytes.
// The order of the steps matters: data and size are only settled once the stream is closed, the
// text is copied before the buffer is freed, and the options must outlive the call that reads
// them. A job left at its default has neither user nor title, so the header then has no lines from
// those.
std::string Header(const char* option_text, JobIdentity job = {}) {
  cups_option_t* options = nullptr;
  const int count = cupsParseOptions(option_text, 0, &options);
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&data, &size);
  WritePJLHeader(count, options, job, out);
  std::fclose(out);
  std::string text(data, size);
  std::free(data);
  cupsFreeOptions(count, options);
  return text;
}

// The lines that open the header whatever the options. They are kept apart from kCoe because the
// job name and user lines, when there are any, go between the two.
const std::string kHead =
    "@PJL COMMENT \"HEADER ORVANE T4410/T3310 PS\"\n"
    "@PJL COMMENT \"Driver version : 2.2.0\"\n"
    "@PJL SET STRINGCODESET = UTF8\n";
// Follows the job name and user lines and comes before those for hold, section and user options.
const std::string kCoe = "@PJL SET VQCOETYPE = 2\n";
// The closing lines as they are when no colour or screen option is given. A test that sets
// ColorConfig, TextScreen or ImageScreen has to spell out its own ending.
const std::string kTail =
    "@PJL SET COLORCONFIG = \"DEVICE\"\n"
    "@PJL SET SCREEN1 = DOT1\n"
    "@PJL SET SCREEN2 = DOT1\n";

// One set of options and the lines it adds. An empty middle means that the options add nothing
// between the fixed parts.
struct HeaderCase {
  const char* name;
  const char* options;
  std::string middle;  // the lines between VQCOETYPE and COLORCONFIG
};

// Names the case in test output.
void PrintTo(const HeaderCase& c, std::ostream* os) {
  *os << c.name;
}

class PJLHeaderTest : public testing::TestWithParam<HeaderCase> {};

// Compares the whole header, so an extra line or a changed order fails as well as an absent one.
// In the AccountTrack case the key 00ff comes back as 001F: 'f' counts 102 - 55 = 47, and 47 * 16
// + 47 = 799 = 0x31F, of which the byte keeps 1F.
TEST_P(PJLHeaderTest, WritesTheLinesTheOptionsCallFor) {
  EXPECT_EQ(Header(GetParam().options), kHead + kCoe + GetParam().middle + kTail);
}

// Hex texts used below: "Sales" = 53616C6573, "e" + combining acute = 65CC81.
INSTANTIATE_TEST_SUITE_P(
    Options, PJLHeaderTest,
    testing::Values(
        HeaderCase{"NoOptions", "", ""},
        HeaderCase{"Spool", "PrintModeT4410=Spool", "@PJL SET SPOOL = ON\n"},
        HeaderCase{"HoldLowerCaseNoLocation", "PrintModeT4410=hold",
                   "@PJL SET HOLD = VQHOLD\n@PJL SET HOLDLOC = ENGINE\n"},
        HeaderCase{"HoldAtController", "PrintModeT4410=Hold HoldLocT4410=controller",
                   "@PJL SET HOLD = VQHOLD\n@PJL SET HOLDLOC = CONTROLLER\n"},
        HeaderCase{"HoldWithSecureKey",
                   "PrintModeT4410=Hold VQSecurePrintT4410=True "
                   "orvane.printers.T4410.secureKey=0A1B",
                   "@PJL SET HOLD = VQHOLD\n@PJL SET HOLDLOC = ENGINE\n"
                   "@PJL SET HOLDKEY2 = \"0A1B\"\n"},
        HeaderCase{"HoldSecureOff",
                   "PrintModeT4410=Hold VQSecurePrintT4410=False "
                   "orvane.printers.T4410.secureKey=0A1B",
                   "@PJL SET HOLD = VQHOLD\n@PJL SET HOLDLOC = ENGINE\n"},
        HeaderCase{"HoldSecureWithoutKey", "PrintModeT4410=Hold VQSecurePrintT4410=true",
                   "@PJL SET HOLD = VQHOLD\n@PJL SET HOLDLOC = ENGINE\n"},
        HeaderCase{"HoldPrintNeverWritesKey",
                   "PrintModeT4410=HoldPrint VQSecurePrintT4410=true "
                   "orvane.printers.T4410.secureKey=0A1B",
                   "@PJL SET HOLD = VQHOLDANDPRINT\n@PJL SET HOLDLOC = ENGINE\n"},
        HeaderCase{"OtherMode", "PrintModeT4410=Normal HoldLocT4410=Controller",
                   "@PJL SET HOLD = OFF\n"},
        HeaderCase{"AccountTrack",
                   "VQSectionManagementT4410=TRUE orvane.printers.T4410.sectionName=53616C6573 "
                   "orvane.printers.T4410.sectionKey=00ff",
                   // Lower-case digits decode by the digit formula, then come back upper case.
                   "@PJL SET VQSECTIONNAME = \"Sales\"\n@PJL SET VQSECTIONKEY2 = \"001F\"\n"},
        HeaderCase{"AccountTrackWithoutName", "VQSectionManagementT4410=true",
                   "@PJL SET VQSECTIONNAME = \"\"\n"},
        HeaderCase{"AccountTrackOff",
                   "VQSectionManagementT4410=False orvane.printers.T4410.sectionName=53616C6573",
                   ""},
        HeaderCase{"PrivateUserNormalised",
                   "VQAuthenticationT4410=true orvane.printers.T4410.userType=Private "
                   "orvane.printers.T4410.userName=65CC81 orvane.printers.T4410.userKey=ABCD",
                   "@PJL SET VQUSERNAME = \"\xC3\xA9\"\n@PJL SET VQUSERKEY2 = \"ABCD\"\n"},
        HeaderCase{"PrivateUserWithoutKey",
                   "VQAuthenticationT4410=true orvane.printers.T4410.userType=private "
                   "orvane.printers.T4410.userName=53616C6573",
                   "@PJL SET VQUSERNAME = \"Sales\"\n"},
        HeaderCase{"PublicUserIgnoresNameAndKey",
                   "VQAuthenticationT4410=true orvane.printers.T4410.userType=public "
                   "orvane.printers.T4410.userName=53616C6573 "
                   "orvane.printers.T4410.userKey=ABCD",
                   "@PJL SET VQUSERNAME = \"Public\"\n"},
        HeaderCase{"PrivateWithoutNameIsPublic",
                   "VQAuthenticationT4410=true orvane.printers.T4410.userType=private",
                   "@PJL SET VQUSERNAME = \"Public\"\n"},
        // Decoded names are PJL string values too: quotes and line ends cannot escape them.
        HeaderCase{"DecodedNameCannotInject",
                   "VQSectionManagementT4410=true "
                   "orvane.printers.T4410.sectionName=78220A404A4C",  // x" LF @JL
                   "@PJL SET VQSECTIONNAME = \"x'@JL\"\n"},
        // A key that would not fit the key-text field is left out rather than cut.
        HeaderCase{"OversizedKeyLeftOut",
                   "PrintModeT4410=Hold VQSecurePrintT4410=true "
                   "orvane.printers.T4410.secureKey="
                   "0000000000000000000000000000000000000000000000000000000000000000"
                   "0000000000000000000000000000000000000000000000000000000000000000"
                   "0000000000000000000000000000000000000000000000000000000000000000"
                   "0000000000000000000000000000000000000000000000000000000000000000"
                   "00",
                   "@PJL SET HOLD = VQHOLD\n@PJL SET HOLDLOC = ENGINE\n"}),
    [](const testing::TestParamInfo<HeaderCase>& param) { return param.param.name; });

// Both values are too long or just short enough by their decoded size, two digits to a byte. The
// 512 digits of the name make 256 bytes, which is more than its field takes, so the name line is
// written with an empty value, as it is when no name is given.
TEST(PJLHeader, LongestKeyFitsAndOversizedNameIsTreatedAsAbsent) {
  const std::string key(256, 'F');  // 128 bytes, the most the key-text field holds
  // The joined string is a temporary that lives until the end of this statement, so the pointer
  // from c_str() stays valid while Header parses it.
  const std::string header =
      Header(("VQSectionManagementT4410=true orvane.printers.T4410.sectionKey=" + key +
              " orvane.printers.T4410.sectionName=" + std::string(512, '4'))
                 .c_str());
  // Searching for the two lines as one text also checks that the key line comes straight after the
  // name line.
  EXPECT_NE(
      header.find("@PJL SET VQSECTIONNAME = \"\"\n@PJL SET VQSECTIONKEY2 = \"" + key + "\"\n"),
      std::string::npos)
      << header;
}

// An option choice and the PJL word expected for it.
struct ScreenCase {
  const char* choice;
  const char* word;
};

TEST(PJLHeader, ScreenWordsAndColourConfiguration) {
  // The mixed spellings, such as 2dot and 2LINE, show that case does not matter. A choice that is
  // not known falls back to DOT1, the same word as when the option is absent.
  const ScreenCase cases[] = {{"1Dot", "DOT1"},
                              {"2dot", "DOT2"},
                              {"1Line", "LINE1"},
                              {"2LINE", "LINE2"},
                              {"Stochastic", "STOCHASTIC"},
                              {"Other", "DOT1"}};
  for (const ScreenCase& c : cases) {
    // Both screens get the same choice, so one table covers the two options. ColorConfig=none must
    // turn the default "DEVICE" into "OFF".
    const std::string options =
        std::string("ColorConfig=none TextScreen=") + c.choice + " ImageScreen=" + c.choice;
    EXPECT_EQ(Header(options.c_str()),
              kHead + kCoe + "@PJL SET COLORCONFIG = \"OFF\"\n@PJL SET SCREEN1 = " + c.word +
                  "\n@PJL SET SCREEN2 = " + c.word + "\n")
        << c.choice;
  }
}

TEST(PJLHeader, JobNameAndUser) {
  // Only the start of the line, so that the same text serves to find a value and to show that
  // there is no such line at all.
  const std::string name_line = "@PJL SET JOBNAME = ";
  // The job-name option wins over the title; the title stands in when it is absent.
  EXPECT_NE(Header("com.apple.print.JobInfo.PMJobName=Report", {"", "title"})
                .find(name_line + "\"Report\"\n"),
            std::string::npos);
  EXPECT_NE(Header("", {"", "title"}).find(name_line + "\"title\"\n"), std::string::npos);
  // With neither option nor title the line is left out, unlike the section name, which is written
  // with an empty value.
  EXPECT_EQ(Header("", {}).find(name_line), std::string::npos);

  // CUPS's user wins over the login-name option any submitter can set.
  const std::string user_line = "@PJL SET USERNAME = ";
  // JobIdentity takes the user first and the title second.
  EXPECT_NE(
      Header("orvane.printers.T4410.loginName=boss", {"alice", ""}).find(user_line + "\"alice\"\n"),
      std::string::npos);
  // An empty user counts as none, and only then is the login name used.
  EXPECT_NE(Header("orvane.printers.T4410.loginName=boss", {"", ""}).find(user_line + "\"boss\"\n"),
            std::string::npos);
  EXPECT_EQ(Header("", {}).find(user_line), std::string::npos);
}

TEST(PJLHeader, TitleCannotForgeCommands) {
  // The title tries to close its string and start a command on a new line. The quotes must become
  // apostrophes, and the LF, CR and DEL must go, while the tab may stay. Without a quote or line
  // end the rest remains part of the job name.
  const std::string forged = "x\"\n@PJL SET VQUSERNAME = \"boss\r\x7f\tend";
  // The full comparison proves that no second command line came out of the title, and it fixes the
  // order: job name, user, then VQCOETYPE.
  EXPECT_EQ(Header("", {"alice", forged.c_str()}),
            kHead + "@PJL SET JOBNAME = \"x'@PJL SET VQUSERNAME = 'boss\tend\"\n" +
                "@PJL SET USERNAME = \"alice\"\n" + kCoe + kTail);
}

// The byte E9 opens a three-byte UTF-8 sequence, but the text ends there, so it cannot be
// normalised. The name must then come through byte for byte rather than be dropped or cut.
TEST(PJLHeader, InvalidUtf8NameIsWrittenUnnormalised) {
  EXPECT_NE(Header("", {"", "caf\xE9"}).find("@PJL SET JOBNAME = \"caf\xE9\"\n"),
            std::string::npos);
}

}  // namespace
}  // namespace vqfilter
