// The Printer Application against a second local user: the server runs as the app's user
// (nobody in CI), another uid tries what an attacker on the same machine would, over TCP and over
// the local socket, and finds nothing to take or change. Needs root to run two uids.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/support/envelope-oracle.h"
#include "tests/printer-app/app-server.h"
#include "tests/support/run-program.h"

namespace vq::apptest {
namespace {

namespace fs = std::filesystem;

// The other local user: neither root nor the app's user.
constexpr char kOtherUid[] = "4242";

// One blank PostScript page, enough for a job to be accepted, held or printed; the tests differ in
// the job's attributes, not in its content.
constexpr char kDocument[] = "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\nshowpage\n";

// The tests share one running server, so each must leave it with the single printer t4410 and no
// job that would disturb the next. Tests that need another state, such as a changed password or a
// foreign socket, make an AppServer of their own.
class OtherUserTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Without root nothing is started and server_ stays null; SetUp then skips each test before
    // its body can use the pointer.
    if (getuid() != 0) return;
    server_ = new AppServer;
    const fs::path material = server_->dir() / "KeyMaterial.plist";
    e2e::TestKeyMaterial(4410).WriteFile(material);
    // Written by root but read by the server under its own user, so the mode is set outright
    // instead of being left to the umask. It must be in place before Start, which hands the path
    // over in the environment.
    chmod(material.c_str(), 0644);
    std::string error;
    started_ =
        server_->Start({{"VQ_T4410_KEY_MATERIAL", material.string()}}, error, {"log-level=debug"});
    // The outcome is kept in statics because the start happens once for the suite, while SetUp
    // reports it as the failure of each test.
    start_error_ = error;
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (getuid() != 0) GTEST_SKIP() << "two uids need root";
    ASSERT_TRUE(started_) << start_error_;
  }

  // A file of the test's, readable by every user.
  static fs::path WriteFile(const std::string& name, const std::string& text) {
    const fs::path path = server_->dir() / name;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // mode changes and before another process opens the file.
    std::ofstream(path, std::ios::binary) << text;
    // ipptool runs as uid 4242 for some requests and has to read its test file, whatever umask
    // root has.
    chmod(path.c_str(), 0644);
    return path;
  }

  // The URI of resource on the server's TCP port or through its local socket.
  static std::string Uri(bool socket, const std::string& resource) {
    if (!socket) return "ipp://127.0.0.1:" + std::to_string(server_->port()) + resource;
    std::string encoded;
    for (const char c : server_->socket_path().string())
      encoded += c == '/' ? "%2F" : std::string(1, c);
    return "ipp://" + encoded + resource;
  }

  // One ipptool request to uri, as the other user when other is true (else as the test's
  // root, an administrator on the socket); target names the URI attribute (printer-uri or
  // system-uri), body the attributes after it.
  static testsupport::ProgramRun Ipp(bool other, const std::string& uri, const std::string& target,
                                     const std::string& operation, const std::string& body,
                                     const std::string& expect, const std::string& file = {}) {
    // Counts over the whole suite, giving other-1.test, other-2.test and so on, so a later request
    // does not overwrite the file of an earlier one.
    static int count = 0;
    // IPP wants charset, language and target URI first and in this order, so body can only add
    // after them, and may open a further group itself. ipptool replaces $uri with the URI on its
    // command line and $filename with the argument of -f, which is why the FILE line and -f both
    // depend on file.
    const fs::path test =
        WriteFile("other-" + std::to_string(++count) + ".test",
                  "{\n OPERATION " + operation +
                      "\n GROUP operation-attributes-tag\n ATTR charset attributes-charset utf-8\n"
                      " ATTR naturalLanguage attributes-natural-language en\n ATTR uri " +
                      target + " $uri\n" + body + "\n" + (file.empty() ? "" : " FILE $filename\n") +
                      " " + expect + "\n}\n");
    std::vector<std::string> argv;
    if (other) {
      // setpriv changes uid and gid and then runs the rest of argv in its place, so it has to come
      // first. Without --clear-groups the process would keep root's supplementary groups and not
      // stand for an ordinary user.
      argv = {"setpriv", std::string("--reuid=") + kOtherUid, std::string("--regid=") + kOtherUid,
              "--clear-groups"};
    }
    // -v prints the attributes that Value reads, and -T 5 ends a request after five seconds
    // without an answer, so a silent server fails the test instead of hanging it.
    for (const std::string& a :
         {std::string("ipptool"), std::string("-tv"), std::string("-T"), std::string("5")}) {
      argv.push_back(a);
    }
    if (!file.empty()) {
      argv.push_back("-f");
      argv.push_back(file);
    }
    argv.push_back(uri);
    argv.push_back(test.string());
    testsupport::RunOptions options;
    // Connection errors go to the same text as the report, so the failure messages that print out
    // show them too.
    options.merge_stderr = true;
    options.environment = {{"HOME", "/"}};
    return testsupport::RunProgram(argv, options);
  }

  // The value text of the response's attribute name in ipptool -v output, "" when absent.
  static std::string Value(const std::string& out, const std::string& name) {
    // The verbose output lists the request before the response, and both can hold the same
    // attribute, such as job-id. Searching from RECEIVED on keeps a sent value from being taken
    // for the server's answer.
    const std::size_t received = out.find("RECEIVED");
    // The newline and the eight spaces fix the start of the name and the type in brackets fixes
    // its end, so printer-state does not match printer-state-reasons. A line "job-id (integer) =
    // 7" at that indent yields "7". The name goes into the pattern unescaped, so it must hold no
    // regex characters.
    const std::regex line("\\n        " + name + " \\([^)]*\\) = ([^\\n]*)");
    std::smatch match;
    const std::string response = received == std::string::npos ? "" : out.substr(received);
    return std::regex_search(response, match, line) ? match[1].str() : "";
  }

  static AppServer* server_;
  static bool started_;
  static std::string start_error_;
};

AppServer* OtherUserTest::server_ = nullptr;
bool OtherUserTest::started_ = false;
std::string OtherUserTest::start_error_;

TEST_F(OtherUserTest, AdministrationAndOthersJobsAreRefusedOnEveryRoad) {
  // The app's user's job, held.
  const fs::path document = WriteFile("held.ps", kDocument);
  // Held without end, the job cannot finish while the loop below runs, so Cancel-Job and
  // Release-Job have a real target and any effect on it shows in its state.
  const auto held = Ipp(false, Uri(false, "/ipp/print/t4410"), "printer-uri", "Print-Job",
                        " ATTR name requesting-user-name nobody\n ATTR name job-name held\n"
                        " GROUP job-attributes-tag\n ATTR keyword job-hold-until indefinite",
                        "STATUS successful-ok", document.string());
  const std::string job_id = Value(held.out, "job-id");
  // The id goes into later request bodies; with an empty one those requests would be malformed and
  // their refusal would prove nothing.
  ASSERT_FALSE(job_id.empty()) << held.out;

  // body holds what follows the target URI in the request and stays empty where the operation
  // needs no more than that.
  struct Attack {
    const char* operation;
    bool system;  // sent to the system's URI, else to the printer's
    std::string body;
  };
  // Values that would be stored carry the word mallory, so one search of the later answers tells
  // whether such a request took effect. A new row needs such a mark or a state that is checked
  // below.
  const Attack attacks[] = {
      {"Create-Printer", true,
       " ATTR keyword printer-service-type print\n ATTR keyword smi55357-driver orvane-t4410\n"
       " ATTR uri smi55357-device-uri file://" +
           (server_->dir() / "home").string() +
           "\n GROUP printer-attributes-tag\n ATTR name printer-name mallory"},
      {"Delete-Printer", true, " ATTR integer printer-id 1"},
      {"Pause-Printer", false, ""},
      {"Disable-Printer", false, ""},
      {"Hold-New-Jobs", false, ""},
      {"Set-Printer-Attributes", false,
       " GROUP printer-attributes-tag\n ATTR text printer-location mallory"},
      {"Set-System-Attributes", true,
       " GROUP system-attributes-tag\n ATTR text system-location mallory"},
      {"Cancel-Jobs", false, ""},
      {"Cancel-Job", false,
       " ATTR integer job-id " + job_id + "\n ATTR name requesting-user-name mallory"},
      {"Release-Job", false,
       " ATTR integer job-id " + job_id + "\n ATTR name requesting-user-name mallory"},
      {"Shutdown-All-Printers", true, ""},
  };
  // Eleven operations over two roads make 22 requests, each followed by a look at the printer, so
  // a change is reported with the request that caused it.
  for (const bool socket : {false, true}) {
    for (const Attack& attack : attacks) {
      const std::string where =
          std::string(attack.operation) + (socket ? " on the socket" : " on TCP");
      // The flag chooses the resource and the URI attribute together; a system operation sent with
      // printer-uri could be refused for its form and not for its sender.
      const auto run = Ipp(true, Uri(socket, attack.system ? "/ipp/system" : "/ipp/print/t4410"),
                           attack.system ? "system-uri" : "printer-uri", attack.operation,
                           attack.body, "STATUS client-error-forbidden");
      if (socket) {
        // The kernel refuses the connection: the socket is in a folder only the app's user enters.
        EXPECT_NE(run.exit_status, 0) << where << "\n" << run.out;
        // The exit status alone is not enough, since ipptool also fails when an answer has an
        // unexpected status. No RECEIVED line means no answer came at all.
        EXPECT_EQ(run.out.find("RECEIVED"), std::string::npos) << where << "\n" << run.out;
      } else {
        // PAPPL answers a refused authorization with a bare HTTP 403.
        EXPECT_NE(run.out.find("status-code = client-error-forbidden"), std::string::npos)
            << where << "\n"
            << run.out;
      }
      // Still serving, nothing changed.
      const auto printer = Ipp(false, Uri(false, "/ipp/print/t4410"), "printer-uri",
                               "Get-Printer-Attributes", "", "STATUS successful-ok");
      // Fatal, because after a shutdown or a lost printer the remaining requests would fail for
      // that reason and hide the first cause.
      ASSERT_EQ(printer.exit_status, 0) << where << "\n" << printer.out;
      // A held job leaves the printer idle, so another state here would come from a request such
      // as Pause-Printer.
      EXPECT_EQ(Value(printer.out, "printer-state"), "idle") << where;
      // Disable-Printer would turn this to false without touching printer-state, hence the
      // separate check.
      EXPECT_EQ(Value(printer.out, "printer-is-accepting-jobs"), "true") << where;
      EXPECT_EQ(Value(printer.out, "printer-location").find("mallory"), std::string::npos) << where;
    }
  }
  const auto job = Ipp(false, Uri(false, "/ipp/print/t4410"), "printer-uri", "Get-Job-Attributes",
                       " ATTR integer job-id " + job_id, "STATUS successful-ok");
  // Still held means that neither Cancel-Jobs nor Cancel-Job ended the job and Release-Job did not
  // let it go.
  EXPECT_EQ(Value(job.out, "job-state"), "pending-held") << job.out;
  const auto printers = Ipp(false, Uri(false, "/ipp/system"), "system-uri", "Get-Printers", "",
                            "STATUS successful-ok");
  EXPECT_EQ(printers.out.find("mallory"), std::string::npos) << printers.out;
  const auto system = Ipp(false, Uri(false, "/ipp/system"), "system-uri", "Get-System-Attributes",
                          "", "STATUS successful-ok");
  EXPECT_EQ(system.out.find("mallory"), std::string::npos);
  // The owner cancels it through the socket (root here, an administrator there).
  EXPECT_EQ(Ipp(false, Uri(true, "/ipp/print/t4410"), "printer-uri", "Cancel-Job",
                " ATTR integer job-id " + job_id, "STATUS successful-ok")
                .exit_status,
            0);
}

TEST_F(OtherUserTest, NoLogLevelShowsAPin) {
  // The server was started with log-level=debug; the log page offers no debug level, and a
  // form asking for it changes nothing.
  for (const char* path : {"/logs", "/logfile.txt"}) {
    // rfind with position 0 can match only at the start, so comparing with 0 tests the status
    // line's prefix. The same pages are then read through the local socket, where they are
    // allowed.
    EXPECT_EQ(server_->HttpGet(path).rfind("HTTP/1.1 403", 0), 0u) << path;
  }
  const std::string page = server_->LocalHttpGet("/logs");
  ASSERT_EQ(page.rfind("HTTP/1.1 200", 0), 0u) << page.substr(0, 300);
  EXPECT_EQ(page.find("value=\"debug\""), std::string::npos);
  const std::size_t at = page.find("name=\"session\" value=\"");
  ASSERT_NE(at, std::string::npos);
  // The searched text, from name= to the opening quote of the value, is 22 characters long, so at
  // + 22 is the token's first character and the next quote ends it. The form is posted with this
  // token.
  const std::string token = page.substr(at + 22, page.find('"', at + 22) - at - 22);
  const std::string posted =
      server_->LocalHttpPost("/logs", "session=" + token + "&log_level=debug");
  // The answer to the post is the page itself, and its selected option shows the level after the
  // request.
  EXPECT_NE(posted.find("<option value=\"info\" selected>"), std::string::npos) << posted;

  const fs::path document = WriteFile("secret.ps", kDocument);
  // The PIN travels as an operation attribute and the account as a job attribute, so both groups
  // are covered when the logs are searched.
  const auto run = Ipp(false, Uri(false, "/ipp/print/t4410"), "printer-uri", "Print-Job",
                       " ATTR name requesting-user-name nobody\n ATTR name job-name secret\n"
                       " ATTR octetString job-password 9753\n"
                       " GROUP job-attributes-tag\n ATTR name job-account-id SALES77",
                       "STATUS successful-ok", document.string());
  ASSERT_EQ(run.exit_status, 0) << run.out;
  // The logs are read after the job is through, so they include what its processing wrote and not
  // just its arrival.
  ASSERT_TRUE(server_->WaitForJob("secret", 20)) << server_->Log();
  const std::string logfile = server_->LocalHttpGet("/logfile.txt");
  // The prefix accepts any 20x status, so an answer with part of the file (206) passes as well as
  // a full one (200).
  EXPECT_EQ(logfile.rfind("HTTP/1.1 20", 0), 0u) << logfile.substr(0, 300);
  for (const std::string& log : {server_->Log(), logfile, server_->LocalHttpGet("/logs")}) {
    // Finding the operation first shows that this text covers the job; an empty or unrelated log
    // would pass the search for the secrets without meaning anything.
    EXPECT_NE(log.find("Print-Job"), std::string::npos);
    for (const char* secret : {"9753", "SALES77"}) {
      EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
  }
}

TEST_F(OtherUserTest, FileDevicesOnlyIntoAPrivateFolderOfTheServersUser) {
  const fs::path home = server_->dir() / "home";
  const fs::path shared = server_->dir() / "shared";
  fs::create_directories(shared);
  // Open to all users with the sticky bit, like /tmp, and owned by root, who runs the test.
  // Writing there would be possible for the server's user, so the refusal has to come from the
  // ownership.
  chmod(shared.c_str(), 01777);
  // An existing file inside the server's own folder, so that the refusal rests on its being a file
  // and not on where it lies.
  std::ofstream(home / ".bashrc") << "# the app user's\n";
  // why is a part of the refusal's text; comparing it shows that the address failed for the
  // expected reason and not, say, for a wrong driver name.
  struct Case {
    std::string uri;
    const char* why;
  };
  const Case cases[] = {
      {"file://" + (home / ".bashrc").string(), "never onto a file"},
      {"file://" + shared.string(), "belongs to another user"},
      {"file:///tmp", "belongs to another user"},
  };
  for (const Case& c : cases) {
    const auto add = server_->Command({"add", "-d", "try", "-m", "orvane-t4410", "-v", c.uri});
    EXPECT_NE(add.exit_status, 0) << c.uri;
    EXPECT_NE(add.out.find(c.why), std::string::npos) << c.uri << ": " << add.out;
  }
  // An exact match, so a printer left behind by a failed add would show up as a second line.
  EXPECT_EQ(server_->Command({"printers"}).out, "t4410\n");
  // The Add Printer page refuses the same, with the reason.
  const std::string page = server_->LocalHttpGet("/addprinter");
  const std::size_t at = page.find("name=\"session\" value=\"");
  ASSERT_NE(at, std::string::npos) << page;
  const std::string token = page.substr(at + 22, page.find('"', at + 22) - at - 22);
  const std::string refused = server_->LocalHttpPost(
      "/addprinter", "session=" + token + "&printer_name=try&device_uri=file%3A%2F%2F" +
                         std::regex_replace((home / ".bashrc").string(), std::regex("/"), "%2F"));
  EXPECT_NE(refused.find("never onto a file"), std::string::npos) << refused;
  EXPECT_EQ(server_->Command({"printers"}).out, "t4410\n");
}

TEST_F(OtherUserTest, APlantedSocketStopsTheServerAndItsClients) {
  // Not started here: the object supplies the socket path and runs the commands, and the path is
  // still free for the test to bind.
  AppServer victim;
  const fs::path path = victim.socket_path();
  // Non-blocking, so the accept at the end returns at once when no one has connected instead of
  // waiting forever.
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The structure starts zeroed and the copy stops one byte short of the array, so the path stays
  // terminated even if it were cut.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 8), 0);
  // The socket is bound by root and then given to uid 4242, as the owner is what the server and
  // its clients report. The change comes before any of them runs.
  ASSERT_EQ(lchown(path.c_str(), 4242, 4242), 0);

  // The command is expected to end by itself with status 1; a server that accepted the foreign
  // socket's place would keep running.
  const auto server = victim.Command({"server", "-o", "listen-hostname=127.0.0.1"});
  EXPECT_EQ(server.exit_status, 1);
  EXPECT_NE(server.out.find(path.string() + " belongs to another user (uid 4242)"),
            std::string::npos)
      << server.out;
  // One command that only asks and one that would send a document, as both have to check the owner
  // before they connect.
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"printers"},
        std::vector<std::string>{"submit", "-d", "t4410", WriteFile("planted.ps", kDocument)}}) {
    const auto run = victim.Command(command);
    EXPECT_NE(run.exit_status, 0) << command[0];
    EXPECT_NE(run.out.find("belongs to another user (uid 4242)"), std::string::npos) << run.out;
  }
  // Nothing came to the planted socket.
  EXPECT_LT(accept(listener, nullptr, nullptr), 0);
  // EAGAIN means an empty queue. A client that had connected and left again would still be waiting
  // there, and another error would say nothing about connections.
  EXPECT_EQ(errno, EAGAIN);
  close(listener);
}

TEST_F(OtherUserTest, AddPrinterPageAndDevicesLeaveTheServerRunning) {
  // Neither browses DNS-SD when no daemon answers (the test machines run none).
  const std::string page = server_->LocalHttpGet("/addprinter");
  EXPECT_EQ(page.rfind("HTTP/1.1 200", 0), 0u) << page.substr(0, 300);
  EXPECT_NE(page.find("name=\"device_uri\""), std::string::npos);
  // The page that the socket serves is forbidden over TCP without a login.
  EXPECT_EQ(server_->HttpGet("/addprinter").rfind("HTTP/1.1 403", 0), 0u);
  const auto devices = server_->CommandWithoutNetwork({"devices"});
  EXPECT_EQ(devices.exit_status, 0) << devices.out;
  // An answer from the running server with the printer list unchanged shows that neither the page
  // nor the device search brought it down.
  EXPECT_EQ(server_->Command({"printers"}).out, "t4410\n");
}

TEST_F(OtherUserTest, CredentialsOnTheSocketOrInAnotherCaseAreRefused) {
  const fs::path document = WriteFile("miscased.ps", kDocument);
  // The client itself refuses this, naming the option as it was typed, so the message can be
  // matched in full.
  const auto submit = server_->Command(
      {"submit", "-d", "t4410", "-t", "miscased", "-o", "JOB-PASSWORD=9753", document.string()});
  EXPECT_NE(submit.exit_status, 0);
  EXPECT_NE(submit.out.find("JOB-PASSWORD is a credential option in another letter case"),
            std::string::npos)
      << submit.out;
  // A Print-Job on TCP with the name in another case, and one on the socket with an account.
  const auto tcp = Ipp(false, Uri(false, "/ipp/print/t4410"), "printer-uri", "Print-Job",
                       " ATTR name job-name tcpcase\n ATTR octetString JOB-PASSWORD 9753",
                       "STATUS client-error-attributes-or-values-not-supported", document.string());
  // ipptool exits with 0 when the status is the expected one, so success here means that the
  // server refused the job.
  EXPECT_EQ(tcp.exit_status, 0) << tcp.out;
  // The result is left aside: what counts for this job is that no output appears, which is checked
  // below together with the other two.
  Ipp(false, Uri(true, "/ipp/print/t4410"), "printer-uri", "Print-Job",
      " ATTR name job-name socketaccount\n GROUP job-attributes-tag\n"
      " ATTR name job-account-id SALES77",
      "STATUS successful-ok", document.string());
  // There is no event to wait for when nothing should happen, so the test allows three seconds for
  // an output to turn up. A shorter pause could pass before a wrongly accepted job had been
  // written.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  // The three jobs have distinct names, so an output tells which road let its job through.
  for (const char* name : {"miscased", "tcpcase", "socketaccount"}) {
    EXPECT_FALSE(server_->HasOutput(name)) << name;
  }
}

TEST_F(OtherUserTest, TheWebPasswordIsChangedOnTheSecurityPage) {
  // A server of its own, because a password set on the shared one would change what the other
  // tests meet over TCP.
  AppServer own;
  std::string error;
  ASSERT_TRUE(own.Start({}, error)) << error;
  // Gives an empty string when the page has no session field; the post that follows then lacks a
  // token, and the expected message is missing from its answer.
  const auto token_of = [](const std::string& page) {
    const std::size_t at = page.find("name=\"session\" value=\"");
    return at == std::string::npos ? std::string()
                                   : page.substr(at + 22, page.find('"', at + 22) - at - 22);
  };
  // Set through the socket by the server's own user (root here).
  std::string token = token_of(own.LocalHttpGet("/security"));
  // No old password is sent, as none has been set on this fresh server; the new one is given
  // twice, as the form asks.
  EXPECT_NE(
      own.LocalHttpPost("/security",
                        "session=" + token + "&new_password=Corvel4410x&new_password2=Corvel4410x")
          .find("Password changed."),
      std::string::npos);
  // Changed: the old one is asked for, a wrong one refused.
  token = token_of(own.LocalHttpGet("/security"));
  EXPECT_NE(own.LocalHttpPost("/security", "session=" + token +
                                               "&old_password=wrong&new_password=Orvane4410y"
                                               "&new_password2=Orvane4410y")
                .find("Wrong old password."),
            std::string::npos);
  // Sent with the token of the refused attempt, so a wrong old password does not use up the
  // session.
  EXPECT_NE(own.LocalHttpPost("/security", "session=" + token +
                                               "&old_password=Corvel4410x&new_password=Orvane4410y"
                                               "&new_password2=Orvane4410y")
                .find("Password changed."),
            std::string::npos);
  // Builds the header of HTTP Basic authentication, the base64 form of user:password. Base64 turns
  // three bytes into four characters, so the 17 bytes of the first login give 24, well within the
  // buffer with its terminator.
  const auto basic = [](const std::string& password) {
    const std::string plain = "admin:" + password;
    char encoded[256];
    httpEncode64_2(encoded, sizeof encoded, plain.data(), static_cast<int>(plain.size()));
    return std::string("Basic ") + encoded;
  };
  // Over TCP the login decides: the replaced password gets 401 and the new one 200, so the change
  // has taken effect in the running server and not just on the page.
  EXPECT_EQ(own.HttpGet("/security", basic("Corvel4410x")).rfind("HTTP/1.1 401", 0), 0u);
  EXPECT_EQ(own.HttpGet("/security", basic("Orvane4410y")).rfind("HTTP/1.1 200", 0), 0u);
}

}  // namespace
}  // namespace vq::apptest
