// The Security pane through the built vqdialog and VQFilter: what a user types, pastes, commits
// and clears reaches the printer's key lines, each envelope checked against one OpenSSL makes
// from the key-material file the test installs; an empty required field stops Print and
// nothing is written; show never shows a password; saved settings load back, and a cleared
// field's old value is gone from them.
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dialog-fixture.h"
#include "tests/e2e/support/envelope-oracle.h"
#include "tests/e2e/support/pjl-lines.h"
#include "tests/support/hex-text.h"

namespace vq::host::testing {
namespace {

using vq::e2e::PjlLineValue;
using vq::e2e::TestKeyMaterial;

// Runs the dialog program with arguments that act out a user's steps and judges it from outside:
// exit status, standard output and error, files written, and the PJL lines of the printer stream.
// The key material made here on first call is shared by the whole test process; SetUp writes it to
// a file for the program, and KeyLine computes the expected envelopes from the same object. Small
// helpers build argument lists, Print turns one into a stream and ExpectKeyLines reads it back.
// Tests of refusals call Dialog directly and look for messages and for files that must not exist.
const TestKeyMaterial& Material() {
  // The fixed seed gives the same rows in each run, so a failing envelope can be reproduced. The
  // program's envelopes match only while the file on disk and this object hold the same material.
  static const TestKeyMaterial material(20260410);
  return material;
}

// The five fields as the printer must receive them; an empty key sends no key line.
struct FieldValues {
  // Member order matters: the cases below fill this struct with plain brace lists, so {"Job1",
  // "Ann", "pw1", "Sales", "s1"} means job key, user name, user key, section name, section key.
  std::string secureKey;
  std::string userName;
  std::string userKey;
  std::string sectionName;
  std::string sectionKey;
};

// Hold, secure print, a private user and account track switched on, in a user's order.
const std::vector<std::string> kFeaturesOn = {
    "--choose", "PrintModeT4410=Hold",          "--choose",    "VQSecurePrintT4410=True",
    "--choose", "VQAuthenticationT4410=True",   "--user-type", "private",
    "--choose", "VQSectionManagementT4410=True"};

// Takes a by value, so the caller's list stays as it was. The entries of b follow those of a, and
// that order counts: a later action works on what the earlier ones left in a field, as with
// --clear followed by --type.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The --type arguments that fill every field with values.
std::vector<std::string> TypeAll(const FieldValues& v) {
  // The five values must not be empty here: an argument such as "secureKey=" has no text after the
  // sign, and the program turns it down with exit status 2.
  return {"--type", "secureKey=" + v.secureKey,  "--type", "userName=" + v.userName,
          "--type", "userKey=" + v.userKey,      "--type", "sectionName=" + v.sectionName,
          "--type", "sectionKey=" + v.sectionKey};
}

// The key line a secret must give: its envelope, or no line for an empty secret.
std::optional<std::string> KeyLine(const std::string& secret) {
  // An absent line compares equal to nullopt, so an empty secret demands that the stream has no
  // such line at all, not one with an empty value.
  if (secret.empty()) return std::nullopt;
  return Material().Envelope(secret);
}

// googletest makes a new fixture object for each test, so paths and files start afresh. The two
// environment variables belong to the process instead, which is why they are set in SetUp and
// removed in TearDown.
class SecurityProgram : public ::testing::Test {
 protected:
  // The environment has to be ready before the test body starts the program, which takes its key
  // material and preferences location from there. A failed ASSERT ends SetUp, and googletest then
  // skips the test body.
  void SetUp() override {
    ASSERT_TRUE(folder_.ok()) << folder_.error();
    dir_ = folder_.str();
    ASSERT_TRUE(Material().WriteFile(dir_ + "/KeyMaterial.plist"));
    // The last argument makes setenv replace a value already present, so a key-material file from
    // the developer's own environment cannot take part.
    setenv("VQ_T4410_KEY_MATERIAL", (dir_ + "/KeyMaterial.plist").c_str(), 1);
    // This is a path alone; no file is created here, and the first test checks that the program
    // leaves none there either.
    preferences_ = dir_ + "/orvane.printers.T4410.plist";
    setenv("VQ_T4410_PREFERENCES", preferences_.c_str(), 1);
    job_ = dir_ + "/held.ps";
    // The temporary stream closes at the end of the statement, so the one-page job is complete on
    // disk before a program reads it.
    std::ofstream(job_) << "%!PS-Adobe-3.0\n%%Pages: 1\nshowpage\n%%EOF\n";
  }
  // This runs after a failed test body too, so a test that points the key-material variable at
  // another file cannot leave it set for the next test.
  void TearDown() override {
    unsetenv("VQ_T4410_KEY_MATERIAL");
    unsetenv("VQ_T4410_PREFERENCES");
  }

  // The exit status is left to the caller, unlike in Print, so this serves the runs that are meant
  // to fail.
  ProgramRun Dialog(const std::vector<std::string>& args) { return RunVqdialog(args); }

  // Prints the job with args through VQFilter; the printer stream, empty with a failure.
  std::string Print(const std::vector<std::string>& args) {
    const std::string out = dir_ + "/out.prn";
    // A test may print several times to this path. Without the removal, a run that wrote nothing
    // would hand back the previous job's lines.
    std::remove(out.c_str());
    const ProgramRun run = Dialog(Join(args, {"print", job_, "-o", out}));
    // This check has to be non-fatal, as ASSERT_EQ does not compile in a function that returns a
    // value. The caller goes on with whatever was written.
    EXPECT_EQ(run.exit_status, 0) << run.err;
    return testsupport::ReadFile(out).value_or("");
  }

  // Expects the stream's key lines to carry the values, each envelope the one OpenSSL makes
  // and opens with the test's key material.
  static void ExpectKeyLines(const std::string& stream, const FieldValues& v) {
    // The hold line is expected whatever the values are, so a stream passed in must come from a
    // job with secure print on.
    EXPECT_EQ(PjlLineValue(stream, "@PJL SET HOLD = "), "VQHOLD") << stream;
    EXPECT_EQ(PjlLineValue(stream, "@PJL SET HOLDKEY2 = "), KeyLine(v.secureKey));
    // Names have no special case for empty text: an expected "" needs the line to be present with
    // an empty value, since an absent line would be nullopt and differ.
    EXPECT_EQ(PjlLineValue(stream, "@PJL SET VQUSERNAME = "), v.userName);
    EXPECT_EQ(PjlLineValue(stream, "@PJL SET VQUSERKEY2 = "), KeyLine(v.userKey));
    EXPECT_EQ(PjlLineValue(stream, "@PJL SET VQSECTIONNAME = "), v.sectionName);
    EXPECT_EQ(PjlLineValue(stream, "@PJL SET VQSECTIONKEY2 = "), KeyLine(v.sectionKey));
    // The table points at the strings in v and copies nothing, so it is good just for the length
    // of this call.
    const std::pair<const char*, const std::string*> secrets[] = {
        {"@PJL SET HOLDKEY2 = ", &v.secureKey},
        {"@PJL SET VQUSERKEY2 = ", &v.userKey},
        {"@PJL SET VQSECTIONKEY2 = ", &v.sectionKey}};
    for (const auto& [prefix, secret] : secrets) {
      // An empty secret has no envelope to open; the absence of its line was checked above.
      if (secret->empty()) continue;
      const std::optional<std::string> line = PjlLineValue(stream, prefix);
      // ASSERT_TRUE leaves this function before *line could read an empty optional. The test that
      // called it still continues.
      ASSERT_TRUE(line) << prefix;
      // Opening the line is a check of its own beside the comparison above: it decrypts and takes
      // off the fill, and must end at the text the user typed.
      EXPECT_EQ(Material().Open(*line), *secret) << prefix;
    }
  }

  testsupport::TempFolder folder_{"vqdialog-security"};
  std::string dir_;
  std::string preferences_;
  // Path of the PostScript input that print and submit are given.
  std::string job_;
};

// Each feature is switched on just before its own fields are typed, which is how a user works down
// the pane. The parameterised tests use kFeaturesOn instead, where the switches all come first.
TEST_F(SecurityProgram, TypedFieldsReachThePrinterAsDecodedNamesAndEnvelopes) {
  const ProgramRun run = Dialog({"--choose",    "PrintModeT4410=Hold",
                                 "--choose",    "VQSecurePrintT4410=True",
                                 "--type",      "secureKey=J0b#key7",
                                 "--choose",    "VQAuthenticationT4410=True",
                                 "--user-type", "private",
                                 "--type",      "userName=Ann Lee",
                                 "--type",      "userKey=Pass1234word",
                                 "--choose",    "VQSectionManagementT4410=True",
                                 "--type",      "sectionName=Sales01",
                                 "--type",      "sectionKey=Acct42",
                                 "print",       job_,
                                 "-o",          dir_ + "/out.prn"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const std::string stream = testsupport::ReadFile(dir_ + "/out.prn").value_or("");
  ExpectKeyLines(stream, {"J0b#key7", "Ann Lee", "Pass1234word", "Sales01", "Acct42"});
  // The header names the header's lines in the printer's order: hold, section, user.
  EXPECT_LT(stream.find("@PJL SET HOLDKEY2"), stream.find("@PJL SET VQSECTIONNAME"));
  // A smaller position means an earlier line. A missing right-hand line would give npos, the
  // largest value, and let the comparison pass; the presence of these lines is covered by
  // ExpectKeyLines above.
  EXPECT_LT(stream.find("@PJL SET VQSECTIONKEY2"), stream.find("@PJL SET VQUSERNAME"));
  // The envelope is the test's material's, not the built-in one's: another material's
  // envelope of the same key differs.
  EXPECT_NE(TestKeyMaterial(1).Envelope("J0b#key7"), Material().Envelope("J0b#key7"));
  // The preferences store's writability test leaves no file behind.
  struct stat info {};
  // A nonzero result is the wanted one: stat fails when nothing exists at the path.
  EXPECT_NE(stat(preferences_.c_str(), &info), 0) << preferences_;
}

// Field actions after the features are switched on, and what reaches the printer. A case
// whose text a field cuts stops print (the user must know the key the printer will ask for);
// what the fields kept then reaches the printer through saved settings.
struct FieldCase {
  // The lambda at the instantiation uses this as the last part of the test name, so it must be
  // unique in the suite and hold no spaces or punctuation.
  std::string name;
  std::vector<std::string> actions;
  // What the fields hold after the actions, which in a cut case differs from what was typed.
  FieldValues expected;
  // True when at least one action loses text. Print then has to exit with 1, and the test takes
  // the longer way through saved settings.
  bool cut;
};

// googletest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// FieldCase. Without it a failure would print the object's raw bytes.
void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.name;
}

class FieldEntry : public SecurityProgram, public ::testing::WithParamInterface<FieldCase> {};

// An uncut case needs one run. A cut case needs three: print must refuse, show with the same
// actions saves what the fields kept, and a print from that file succeeds because nothing is typed
// in that run. With 123456789 as the job key, the last stream must carry the envelope of 12345678.
TEST_P(FieldEntry, ReachesTheKeyLines) {
  const std::vector<std::string> args = Join(kFeaturesOn, GetParam().actions);
  if (!GetParam().cut) {
    ExpectKeyLines(Print(args), GetParam().expected);
    return;
  }
  const std::string out = dir_ + "/out.prn";
  const ProgramRun refused = Dialog(Join(args, {"print", job_, "-o", out}));
  EXPECT_EQ(refused.exit_status, 1) << refused.err;
  // A file that was not created and an empty one both count as nothing written here.
  EXPECT_TRUE(testsupport::ReadFile(out).value_or("").empty());
  const std::string saved = dir_ + "/kept.plist";
  // The settings are saved through show because it does not stop on text a field did not take;
  // print with the same actions has just exited with 1.
  const ProgramRun shown = Dialog(Join(args, {"--save-settings", saved, "show"}));
  ASSERT_EQ(shown.exit_status, 0) << shown.err;
  // No feature is chosen again here, so the switches as well as the texts have to come out of the
  // file.
  ExpectKeyLines(Print({"--settings", saved}), GetParam().expected);
}

// Six more than the 64 bytes a user key takes. The parentheses are needed: with braces the string
// would hold two characters, the one with code 70 and a k.
const std::string kLongKey(70, 'k');

// Typing keeps what fits, while a paste goes in whole or not at all. The section name takes 8
// bytes: with Sales (5) in it, pasting XYZW would make 9 and is dropped, and XYZ makes 8 and goes
// in. The 9 characters of abcdefghi leave the section key empty for the same reason. Characters
// outside a field's set drop out one by one, so Säles becomes Sles in the section name, while the
// user name keeps Çelik 山田 as it is.
INSTANTIATE_TEST_SUITE_P(
    Security, FieldEntry,
    ::testing::Values(FieldCase{"HyphenDroppedFromSectionKey",
                                TypeAll({"Job1", "Ann", "pw1", "Sales", "ab-12"}),
                                {"Job1", "Ann", "pw1", "Sales", "ab12"},
                                true},
                      FieldCase{"DoubleQuoteDroppedFromUserName",
                                TypeAll({"Job1", "Ann\"Lee", "pw1", "Sales", "s1"}),
                                {"Job1", "AnnLee", "pw1", "Sales", "s1"},
                                true},
                      FieldCase{"NinthByteOfJobKeyDropped",
                                TypeAll({"123456789", "Ann", "pw1", "Sales", "s1"}),
                                {"12345678", "Ann", "pw1", "Sales", "s1"},
                                true},
                      FieldCase{"UserKeyStopsAtItsMaximum",
                                TypeAll({"Job1", "Ann", kLongKey, "Sales", "s1"}),
                                {"Job1", "Ann", std::string(64, 'k'), "Sales", "s1"},
                                true},
                      FieldCase{"NonRomanCharactersOnlyInTheUserName",
                                TypeAll({"Job1", "Çelik 山田", "pw1", "Säles", "s1"}),
                                {"Job1", "Çelik 山田", "pw1", "Sles", "s1"},
                                true},
                      FieldCase{"PasteBeyondTheMaximumDoesNothing",
                                {"--type", "secureKey=Job1", "--type", "userName=Ann", "--type",
                                 "sectionName=Sales", "--paste", "sectionName=XYZW", "--paste",
                                 "sectionKey=abcdefghi", "--paste", "userKey=pw2"},
                                {"Job1", "Ann", "pw2", "Sales", ""},
                                true},
                      FieldCase{"PasteWithinTheMaximum",
                                {"--type", "secureKey=Job1", "--paste", "userName=Ann Lee",
                                 "--type", "sectionName=Sales", "--paste", "sectionName=XYZ",
                                 "--paste", "sectionKey=12345678"},
                                {"Job1", "Ann Lee", "", "SalesXYZ", "12345678"},
                                false},
                      FieldCase{"JapaneseCommitInTheUserName",
                                {"--type", "secureKey=Job1", "--commit", "userName=山田", "--type",
                                 "userKey=pw1"},
                                {"Job1", "山田", "pw1", "", ""},
                                false},
                      FieldCase{"ClearRemovesTheText",
                                Join(TypeAll({"Job1", "Ann", "old1", "Sales", "s1"}),
                                     {"--clear", "userKey", "--type", "userKey=new2", "--clear",
                                      "sectionName", "--clear", "sectionKey", "--clear",
                                      "secureKey", "--type", "secureKey=Job2"}),
                                {"Job2", "Ann", "new2", "", ""},
                                false}),
    [](const auto& param_info) { return param_info.param.name; });

// Secure print is one step from any print mode: ticking it holds the job. A printer without
// the hard disk that holding needs still refuses it.
TEST_F(SecurityProgram, SecurePrintFromAnyPrintModeHoldsTheJob) {
  // Each mode gets a run of its own, so secure print has to change that mode to hold by itself.
  // Print deletes the last stream first, so one mode's result cannot satisfy the check for the
  // next.
  for (const char* mode : {"Normal", "Spool", "HoldPrint"}) {
    const std::string stream = Print({"--choose", std::string("PrintModeT4410=") + mode, "--choose",
                                      "VQSecurePrintT4410=True", "--type", "secureKey=4410"});
    EXPECT_EQ(PjlLineValue(stream, "@PJL SET HOLD = "), "VQHOLD") << mode;
    EXPECT_EQ(PjlLineValue(stream, "@PJL SET HOLDKEY2 = "), KeyLine("4410")) << mode;
  }
  // The command is options and no job is given, so the refusal comes from the choice itself and
  // not from printing.
  const ProgramRun refused = Dialog(
      {"--installed", "OptionHardDisk=False", "--choose", "VQSecurePrintT4410=True", "options"});
  EXPECT_EQ(refused.exit_status, 1);
  EXPECT_NE(refused.err.find("not available"), std::string::npos) << refused.err;
}

// The user name takes the same kind of commit, as JapaneseCommitInTheUserName shows; these three
// fields must refuse the action and stop the run. The features are switched on first, so a field
// disabled by its feature is not the cause.
TEST_F(SecurityProgram, RomanOnlyFieldsRefuseJapaneseInput) {
  for (const char* field : {"sectionName", "sectionKey", "secureKey"}) {
    const std::string out = dir_ + "/out.prn";
    // The job key and the user name are filled beforehand, so that an empty required field cannot
    // be what makes print exit with 1.
    const ProgramRun run =
        Dialog(Join(kFeaturesOn, {"--type", "secureKey=Job1", "--type", "userName=Ann", "--commit",
                                  std::string(field) + "=営業", "print", job_, "-o", out}));
    EXPECT_EQ(run.exit_status, 1) << field;
    EXPECT_NE(run.err.find("vqdialog: refused --commit " + std::string(field) + ": "),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_TRUE(testsupport::ReadFile(out).value_or("").empty()) << field;
  }
}

// A required field left empty, and the alert that stops Print.
struct EmptyFieldCase {
  std::string name;
  // These switch a feature on and leave its required field empty. The test adds the save option
  // and the command behind them.
  std::vector<std::string> actions;
  // The message without its "vqdialog: " prefix and its newline. The test adds both before
  // searching, so extra words at either end of the line make it fail.
  std::string alert;
};

// Needed beside the overload for FieldCase because googletest picks the printer by the parameter's
// type.
void PrintTo(const EmptyFieldCase& c, std::ostream* os) {
  *os << c.name;
}

class EmptyRequiredField : public SecurityProgram,
                           public ::testing::WithParamInterface<EmptyFieldCase> {};

// The same actions run with three commands, and each must exit with 1, name the alert and leave no
// file. Asking for a settings file in each run shows that the alert stops the saving too, not just
// the job.
TEST_P(EmptyRequiredField, StopsPrintOptionsAndSubmitWritingNothing) {
  const std::string out = dir_ + "/out.prn";
  const std::string saved = dir_ + "/saved.plist";
  const std::vector<std::vector<std::string>> commands = {
      {"print", job_, "-o", out},
      // Nothing listens at that address: a refused Print must not even try to connect.
      {"submit", job_, "--queue", "T4410", "--server", "127.0.0.1:1"},
      {"options"}};
  for (const auto& command : commands) {
    const ProgramRun run =
        Dialog(Join(Join(GetParam().actions, {"--save-settings", saved}), command));
    EXPECT_EQ(run.exit_status, 1) << command[0];
    EXPECT_NE(run.err.find("vqdialog: " + GetParam().alert + "\n"), std::string::npos)
        << command[0] << "\n"
        << run.err;
    // The status alone could not tell the cases apart, because submit would also fail on a server
    // it cannot reach. The missing word shows that the run ended at the alert.
    EXPECT_EQ(run.err.find("connect"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << command[0] << "\n" << run.out;
    struct stat info {};
    // stat is used here and not a read, so that even an empty file counts as written.
    EXPECT_NE(stat(out.c_str(), &info), 0) << command[0];
    EXPECT_NE(stat(saved.c_str(), &info), 0) << command[0];
  }
}

// PrivateUserWithoutName types a password, so the missing name is the one cause of its alert.
// ClearedJobKey types Job1 and removes it, which must leave the field as empty as in the first
// case.
INSTANTIATE_TEST_SUITE_P(
    Security, EmptyRequiredField,
    ::testing::Values(
        EmptyFieldCase{"SecurePrintWithoutJobKey",
                       {"--choose", "PrintModeT4410=Hold", "--choose", "VQSecurePrintT4410=True"},
                       "The Job Key is empty. Enter a Job Key to print with Secure Print."},
        EmptyFieldCase{"PrivateUserWithoutName",
                       {"--choose", "VQAuthenticationT4410=True", "--user-type", "private",
                        "--type", "userKey=pw1"},
                       "The User Name is empty. Enter a User Name to print with User "
                       "Authentication."},
        EmptyFieldCase{"ClearedJobKey",
                       {"--choose", "PrintModeT4410=Hold", "--choose", "VQSecurePrintT4410=True",
                        "--type", "secureKey=Job1", "--clear", "secureKey"},
                       "The Job Key is empty. Enter a Job Key to print with Secure Print."}),
    [](const auto& param_info) { return param_info.param.name; });

// Python's JSON reader takes show's document and lists the Security pane's check boxes and
// edit fields and the alerts, one per line.
std::string ReadJsonWithPython(const std::string& dir, const std::string& json) {
  const std::string file = dir + "/show.json";
  // The document reaches Python through a file, so its quotes are not seen by the shell. The
  // stream closes at the end of the statement, before the script opens the file.
  std::ofstream(file) << json;
  const std::string listing = dir + "/listing";
  // The script stands in single quotes for the shell and so uses double quotes inside; the
  // folder's path must hold no single quote either. An edit field becomes a line such as secureKey
  // True True '********': name, enabled, password, text. Controls are listed in the document's
  // order, so the expected listings check that order as well.
  const std::string command =
      "python3 -c 'import json, sys\n"
      "d = json.load(open(sys.argv[1], encoding=\"utf-8\"))\n"
      "for p in d[\"panes\"]:\n"
      "  for c in p[\"controls\"]:\n"
      "    if c[\"kind\"] == \"edit field\":\n"
      "      print(c[\"field\"], c[\"enabled\"], c[\"password\"], repr(c[\"text\"]))\n"
      "    elif c[\"keyword\"] in (\"VQSecurePrintT4410\", \"VQAuthenticationT4410\",\n"
      "                          \"VQSectionManagementT4410\"):\n"
      "      print(c[\"keyword\"], c[\"current\"][\"keyword\"])\n"
      "for a in d[\"alerts\"]:\n"
      "  print(\"alert\", repr(a))\n' '" +
      file + "' > '" + listing + "'";
  // Malformed JSON or a missing member raises an exception in Python, which ends with a nonzero
  // status, and the document is then printed with the failure.
  EXPECT_EQ(std::system(command.c_str()), 0) << json;
  return testsupport::ReadFile(listing).value_or("");
}

TEST_F(SecurityProgram, ShowMasksPasswordsAndNeverPrintsThem) {
  // The three secrets are unlikely strings on purpose of the search below: a common word could
  // turn up in the output for some other reason.
  const FieldValues typed{"Q7zj!k3X", "Ann Lee", "Wk82hfq0Lm", "Sales01", "Zr5Xq1"};
  const std::vector<std::string> args = Join(kFeaturesOn, TypeAll(typed));
  const ProgramRun json = Dialog(Join(args, {"--json", "show"}));
  const ProgramRun text = Dialog(Join(args, {"show"}));
  ASSERT_EQ(json.exit_status, 0) << json.err;
  ASSERT_EQ(text.exit_status, 0) << text.err;
  // The mask has one asterisk per character: 8 for Q7zj!k3X, 10 for Wk82hfq0Lm and 6 for Zr5Xq1.
  // The two names are not passwords and appear in full.
  EXPECT_EQ(ReadJsonWithPython(dir_, json.out),
            "VQSecurePrintT4410 True\n"
            "secureKey True True '********'\n"
            "VQAuthenticationT4410 True\n"
            "userName True False 'Ann Lee'\n"
            "userKey True True '**********'\n"
            "VQSectionManagementT4410 True\n"
            "sectionName True False 'Sales01'\n"
            "sectionKey True True '******'\n");
  EXPECT_NE(text.out.find("edit field userKey, enabled, password, \"**********\"\n"),
            std::string::npos)
      << text.out;
  for (const std::string& secret : {typed.secureKey, typed.userKey, typed.sectionKey}) {
    // Both forms of show are searched, and standard error as well as standard output, which makes
    // four searches for each secret.
    for (const ProgramRun* run : {&json, &text}) {
      EXPECT_EQ(run->out.find(secret), std::string::npos) << secret << "\n" << run->out;
      EXPECT_EQ(run->err.find(secret), std::string::npos) << secret << "\n" << run->err;
    }
  }
}

// Where print would stop, show exits with 0, lists the feature as off and reports why. The user
// key keeps its text though its field is now disabled: pw1 still shows as three asterisks.
TEST_F(SecurityProgram, ShowListsTheAlertOfFeaturesSwitchedOff) {
  const ProgramRun json =
      Dialog({"--choose", "PrintModeT4410=Hold", "--choose", "VQSecurePrintT4410=True", "--choose",
              "VQAuthenticationT4410=True", "--user-type", "private", "--type", "userKey=pw1",
              "--json", "show"});
  ASSERT_EQ(json.exit_status, 0) << json.err;
  // Both messages arrive as one alert with a newline between them. Python's repr writes that
  // newline as a backslash and an n, hence the doubled backslash in the expected text.
  EXPECT_EQ(ReadJsonWithPython(dir_, json.out),
            "VQSecurePrintT4410 False\n"
            "secureKey False True ''\n"
            "VQAuthenticationT4410 False\n"
            "userName False False ''\n"
            "userKey False True '***'\n"
            "VQSectionManagementT4410 False\n"
            "sectionName False False ''\n"
            "sectionKey False True ''\n"
            "alert 'Secure Print has been turned off because the Job Key is empty.\\n"
            "User Authentication has been turned off because the User Name is empty.'\n");
}

// The first run writes the settings, the second shows them and the third prints from them. The
// later two type nothing, so what they hold must come from the file.
TEST_F(SecurityProgram, SavedFieldsLoadBackAndPrintTheSameKeys) {
  const FieldValues typed{"Job1", "Ann Lee", "Pass1234word", "Sales01", "Acct42"};
  const std::string saved = dir_ + "/saved.plist";
  const ProgramRun first =
      Dialog(Join(Join(kFeaturesOn, TypeAll(typed)), {"--save-settings", saved, "show"}));
  ASSERT_EQ(first.exit_status, 0) << first.err;
  const std::string plist = testsupport::ReadFile(saved).value_or("");
  // Names travel as hex text of their UTF-8 bytes, secrets as envelopes of the test's material.
  EXPECT_NE(plist.find("<string>" + testsupport::HexText(typed.userName) + "</string>"),
            std::string::npos)
      << plist;
  for (const std::string& secret : {typed.secureKey, typed.userKey, typed.sectionKey}) {
    // An envelope has no random part, since key and vector both come from the key word. The same
    // secret therefore gives the same text, and an exact search works.
    EXPECT_NE(plist.find("<string>" + Material().Envelope(secret) + "</string>"), std::string::npos)
        << secret << "\n"
        << plist;
    EXPECT_EQ(plist.find(secret), std::string::npos) << secret;
  }

  const ProgramRun loaded = Dialog({"--settings", saved, "--json", "show"});
  ASSERT_EQ(loaded.exit_status, 0) << loaded.err;
  // The mask lengths show that the envelopes were opened on loading: 4, 12 and 6 asterisks for
  // Job1, Pass1234word and Acct42. A field holding an envelope's hex text would show at least 32.
  EXPECT_EQ(ReadJsonWithPython(dir_, loaded.out),
            "VQSecurePrintT4410 True\n"
            "secureKey True True '****'\n"
            "VQAuthenticationT4410 True\n"
            "userName True False 'Ann Lee'\n"
            "userKey True True '************'\n"
            "VQSectionManagementT4410 True\n"
            "sectionName True False 'Sales01'\n"
            "sectionKey True True '******'\n");
  ExpectKeyLines(Print({"--settings", saved}), typed);
}

// A field emptied after an earlier save leaves no value behind in the next save, so that an
// old secret neither loads back into the field nor travels with a later job.
TEST_F(SecurityProgram, AFieldClearedAfterASaveIsGoneFromTheSavedSettings) {
  const FieldValues typed{"Job1", "Ann Lee", "Pass1234word", "Sales01", "Acct42"};
  const std::string saved = dir_ + "/saved.plist";
  // The file saved here is the starting point for the clears below, so a failure ends the test.
  ASSERT_EQ(Dialog(Join(Join(kFeaturesOn, TypeAll(typed)), {"--save-settings", saved, "options"}))
                .exit_status,
            0);
  // Each pass loads saved again, and no run writes to it, so one field is cleared while the other
  // four are still filled.
  for (const char* field : {"secureKey", "userName", "userKey", "sectionName", "sectionKey"}) {
    const std::string key = std::string("<key>orvane.printers.T4410.") + field + "</key>";
    // Shows that the key was in the file to begin with. Without this, a wrong key name would let
    // the absence check below pass.
    ASSERT_NE(testsupport::ReadFile(saved).value_or("").find(key), std::string::npos) << key;
    const std::string again = dir_ + "/again.plist";
    // The command is show because clearing a required field, such as the job key, makes options
    // exit with 1 and save nothing.
    const ProgramRun run =
        Dialog({"--settings", saved, "--clear", field, "--save-settings", again, "show"});
    ASSERT_EQ(run.exit_status, 0) << field << "\n" << run.err;
    EXPECT_EQ(testsupport::ReadFile(again).value_or("").find(key), std::string::npos) << field;
    // Removed so that the next pass is judged by its own file and not by this one.
    std::remove(again.c_str());
  }

  // Secure print switched on again after the job key was cleared and saved asks for a new key
  // rather than sending the old one.
  const std::string cleared = dir_ + "/cleared.plist";
  ASSERT_EQ(
      Dialog({"--settings", saved, "--clear", "secureKey", "--save-settings", cleared, "show"})
          .exit_status,
      0);
  // Choosing hold and secure print brings back the need for a job key. None is typed, so a print
  // that went through would have to be using an old one.
  const ProgramRun reprint =
      Dialog({"--settings", cleared, "--choose", "PrintModeT4410=Hold", "--choose",
              "VQSecurePrintT4410=True", "print", job_, "-o", dir_ + "/out.prn"});
  // If print succeeds against expectation, the message holds the stream, which shows the key line
  // that went out.
  EXPECT_EQ(reprint.exit_status, 1) << testsupport::ReadFile(dir_ + "/out.prn").value_or("");
  EXPECT_NE(reprint.err.find("The Job Key is empty."), std::string::npos) << reprint.err;
}

}  // namespace
}  // namespace vq::host::testing

namespace vq::host::testing {
namespace {

// A secret that cannot be put into its envelope (the key-material file is refused) stops Print
// with an alert naming the field, as an empty one does: the job never goes out with its
// feature on and its key missing.
TEST_F(SecurityProgram, ASecretThatCannotBeEnvelopedStopsPrint) {
  const std::string refused = dir_ + "/Refused.plist";
  // The file is well-formed XML with a format version but none of the key word, order and rows
  // that PropertyList writes.
  ASSERT_TRUE(testsupport::WriteFile(
      refused,
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
      "<key>FormatVersion</key><integer>1</integer>\n</dict>\n</plist>\n"));
  // Replaces the path from SetUp for the runs in this test; TearDown clears the variable.
  setenv("VQ_T4410_KEY_MATERIAL", refused.c_str(), 1);
  // Each case fills the fields its feature requires, so the empty-field alert cannot come first
  // and the envelope is what fails. The second member is the label used in the message, where
  // userKey is called User Password.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--choose", "PrintModeT4410=Hold", "--choose", "VQSecurePrintT4410=True", "--type",
        "secureKey=1234"},
       "Job Key"},
      {{"--choose", "VQAuthenticationT4410=True", "--user-type", "private", "--type",
        "userName=Ann", "--type", "userKey=pw1"},
       "User Password"},
      {{"--choose", "VQSectionManagementT4410=True", "--type", "sectionName=Sales", "--type",
        "sectionKey=s1"},
       "Section Key"}};
  const std::string out = dir_ + "/out.prn";
  for (const auto& [actions, field] : cases) {
    const ProgramRun run = Dialog(Join(actions, {"print", job_, "-o", out}));
    EXPECT_EQ(run.exit_status, 1) << field << "\n" << run.err;
    // The search stops at "key-material", which leaves the wording of the detailed reason open.
    EXPECT_NE(run.err.find("vqdialog: The " + field + " cannot be sent securely: key-material"),
              std::string::npos)
        << run.err;
    // Two messages are expected: the one above names the field, and this one says that the job was
    // stopped.
    EXPECT_NE(run.err.find("vqdialog: a pane stopped printing"), std::string::npos) << run.err;
    struct stat info {};
    EXPECT_NE(stat(out.c_str(), &info), 0) << field;
  }
}

// The command line is one request: a choice in another pane between secure print and its key
// does not switch secure print off, and without a key the alert stops the job.
TEST_F(SecurityProgram, AChoiceInAnotherPaneBeforeTheKeyKeepsSecurePrint) {
  // The staple choice stands last, so that the key joined on below comes after it.
  const std::vector<std::string> on = {"--choose", "PrintModeT4410=Hold",
                                       "--choose", "VQSecurePrintT4410=True",
                                       "--choose", "Staple=2Left"};
  const std::string stream = Print(Join(on, {"--type", "secureKey=4410"}));
  EXPECT_EQ(PjlLineValue(stream, "@PJL SET HOLD = "), "VQHOLD") << stream;
  EXPECT_EQ(PjlLineValue(stream, "@PJL SET HOLDKEY2 = "), Material().Envelope("4410"));

  const std::string out = dir_ + "/out.prn";
  // Print has just left a stream at this same path, and the stat check at the end would find it if
  // it stayed.
  std::remove(out.c_str());
  const ProgramRun keyless = Dialog(Join(on, {"print", job_, "-o", out}));
  EXPECT_EQ(keyless.exit_status, 1);
  // With the staple choice in between, the alert has the wording show uses for a feature turned
  // off. The same choices without it give the "Enter a Job Key" text checked in
  // EmptyRequiredField.
  EXPECT_NE(keyless.err.find("vqdialog: Secure Print has been turned off because the Job Key is "
                             "empty.\n"),
            std::string::npos)
      << keyless.err;
  struct stat info {};
  EXPECT_NE(stat(out.c_str(), &info), 0);
}

// Text a field did not take as given is reported (a password's characters never named), and
// the commands that write or send something stop; show still shows.
TEST_F(SecurityProgram, TextAFieldDidNotTakeIsReported) {
  const std::vector<std::string> secure = {"--choose", "PrintModeT4410=Hold", "--choose",
                                           "VQSecurePrintT4410=True"};
  // The user name is typed here already, so the alert for an empty name cannot get in the way of
  // the note about the password.
  const std::vector<std::string> privateUser = {
      "--choose", "VQAuthenticationT4410=True", "--user-type", "private", "--type", "userName=Ann"};
  const std::vector<std::string> section = {"--choose", "VQSectionManagementT4410=True"};
  struct Case {
    std::vector<std::string> args;
    // The full message between the "vqdialog: " prefix and the newline, both of which the test
    // adds.
    std::string note;
    std::string secret;  // text that must not appear on standard error
  };
  // Positions start at 1 and count characters, while the limits count bytes. Of 12345678901 the
  // first 8 fit, so 9 to 11 are lost. In ab€cd the euro sign is character 3 of 5, though it takes
  // three bytes in UTF-8. A name's lost character is quoted, as the hyphen at 6 in Sales-1 is; a
  // key's are given by position alone. The paste of 9 characters is dropped whole, so its note has
  // a count and no positions.
  const std::vector<Case> cases = {
      {Join(secure, {"--type", "secureKey=12345678901"}),
       "--type secureKey: the Job Key did not take 3 of the 11 characters, at positions 9 to 11 "
       "(it takes printable ASCII, at most 8 bytes)",
       "901"},
      {Join(privateUser, {"--type", "userKey=ab€cd"}),
       "--type userKey: the User Password did not take 1 of the 5 characters, at position 3 "
       "(it takes letters and digits, at most 64 bytes)",
       "€"},
      {Join(section, {"--type", "sectionName=Sales-1"}),
       "--type sectionName: the Section Name did not take 1 of the 7 characters: \"-\" at 6 "
       "(it takes letters and digits, at most 8 bytes)",
       ""},
      {Join(secure, {"--paste", "secureKey=123456789"}),
       "--paste secureKey: nothing was pasted: the 9 characters do not fit into the Job Key "
       "(it takes printable ASCII, at most 8 bytes)",
       "123456789"}};
  const std::string out = dir_ + "/out.prn";
  for (const Case& c : cases) {
    // Four commands for each of the four cases. The first element names its type so that the
    // compiler can deduce a list of string vectors; bare nested braces would give it nothing to
    // deduce from.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"print", job_, "-o", out},
          {"submit", job_, "--queue", "T4410", "--server", "127.0.0.1:1"},
          {"options"},
          {"save-defaults", "--queue", "T4410", "--server", "127.0.0.1:1"}}) {
      const ProgramRun run = Dialog(Join(c.args, command));
      EXPECT_EQ(run.exit_status, 1) << command[0] << " " << c.note << "\n" << run.err;
      EXPECT_NE(run.err.find("vqdialog: " + c.note + "\n"), std::string::npos) << run.err;
      // Two of the commands name a server they cannot reach. A connection error would mean that
      // they went past the note.
      EXPECT_EQ(run.err.find("connect"), std::string::npos) << run.err;
      // The section name case has no secret, as a name may be quoted. The guard is also needed
      // because a search for an empty string matches at position 0 and would fail the check.
      if (!c.secret.empty()) {
        EXPECT_EQ(run.err.find(c.secret), std::string::npos) << run.err;
      }
      EXPECT_TRUE(run.out.empty()) << run.out;
      struct stat info {};
      EXPECT_NE(stat(out.c_str(), &info), 0) << c.note;
    }
    // The same actions with show give the same note but exit with 0.
    const ProgramRun shown = Dialog(Join(c.args, {"show"}));
    EXPECT_EQ(shown.exit_status, 0) << shown.err;
    EXPECT_NE(shown.err.find("vqdialog: " + c.note + "\n"), std::string::npos) << shown.err;
  }
}

// The two exit codes differ in meaning here: 1 for a field action the dialog refuses because the
// field is not available, 2 for an argument that has the wrong form or names no field.
TEST_F(SecurityProgram, RefusedFieldActionsSayWhatToDoAndNeverRepeatTheText) {
  // Authentication is on but no user type is chosen, and the message treats the user as public.
  const ProgramRun publicUser =
      Dialog({"--choose", "VQAuthenticationT4410=True", "--type", "userName=Ann", "options"});
  EXPECT_EQ(publicUser.exit_status, 1);
  EXPECT_NE(publicUser.err.find("refused --type userName: the field is not available (a public "
                                "user has no User Name: --user-type private first)"),
            std::string::npos)
      << publicUser.err;
  // No feature is switched on at all, so the message has to name the choice that enables the
  // field.
  const ProgramRun off = Dialog({"--type", "sectionKey=Acct42", "options"});
  EXPECT_EQ(off.exit_status, 1);
  EXPECT_NE(off.err.find("(its feature is off: --choose VQSectionManagementT4410=True first)"),
            std::string::npos)
      << off.err;
  // Secret123 has no equals sign and secureKey= has no text after it; both get the same message.
  // It describes the expected form without echoing the argument, which might be a password typed
  // on its own.
  for (const char* mistyped : {"Secret123", "secureKey="}) {
    const ProgramRun run = Dialog({"--type", mistyped, "show"});
    EXPECT_EQ(run.exit_status, 2) << mistyped;
    EXPECT_NE(run.err.find("--type takes NAME=TEXT"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Secret123"), std::string::npos) << run.err;
  }
  // The form is right but no field has this name. The part before the sign could belong to a
  // secret too, so it must not be repeated.
  const ProgramRun wrongName = Dialog({"--paste", "Hunter2=x", "show"});
  EXPECT_EQ(wrongName.exit_status, 2);
  EXPECT_EQ(wrongName.err.find("Hunter2"), std::string::npos) << wrongName.err;
}

}  // namespace
}  // namespace vq::host::testing
