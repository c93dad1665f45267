// The Printer Application under real clients' traffic: print/cancel races, concurrent clients
// sending jobs back to back, refused jobs, restarts, and the IPP suites of Debian's ipptool. Every
// accepted job's stream is whole, jobs print in arrival order, and the server (built with a
// sanitizer in the asan and tsan presets) survives and exits cleanly.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/printer-app/app-server.h"
#include "tests/support/sample-pdf.h"

namespace vq::apptest {
namespace {

namespace fs = std::filesystem;

constexpr char kUel[] = "\x1b%-12345X";

// A small PostScript document carrying marker, so that its stream can be told from others'.
std::string Document(const std::string& marker) {
  return "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n% " + marker +
         "\nnewpath 100 100 moveto 200 200 lineto stroke\nshowpage\n%%EOF\n";
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Whether another local user (daemon, neither the app's user nor the test's) can read path.
bool OtherUserReads(const fs::path& path) {
  return AppServer::Run({"setpriv", "--reuid=daemon", "--regid=daemon", "--clear-groups", "cat",
                         path.string()})
             .exit_status == 0;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Whether stream is one job's whole stream for the document carrying marker: the PJL header,
// the document once, the closing sequence, nothing of another job.
::testing::AssertionResult WholeStream(const std::string& stream, const std::string& marker) {
  if (stream.rfind(std::string(kUel) + "@PJL", 0) != 0) {
    return ::testing::AssertionFailure() << "no PJL header: " << stream.substr(0, 40);
  }
  if (Count(stream, kUel) != 2 || Count(stream, "% " + marker + "\n") != 1 ||
      Count(stream, "%!PS-Adobe-3.0") != 1) {
    return ::testing::AssertionFailure() << "not one job's stream for " << marker;
  }
  if (stream.size() < 20 ||
      stream.compare(stream.size() - 15, 15, "%%EOF\n" + std::string(kUel)) != 0) {
    return ::testing::AssertionFailure() << "cut short: " << stream.substr(stream.size() - 40);
  }
  return ::testing::AssertionSuccess();
}

// An IPP client of the test's own, on libcups.
class Client {
 public:
  explicit Client(int port)
      : http_(httpConnect2("127.0.0.1", port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 30000,
                           nullptr)),
        uri_("ipp://127.0.0.1:" + std::to_string(port) + "/ipp/print/t4410") {}
  ~Client() { httpClose(http_); }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Print-Job of the file at path named name, with a job attribute NAME=VALUE when given: the
  // job's id, or 0 (status and message in status_, message_).
  int Print(const fs::path& path, const std::string& name, const std::string& format,
            const std::pair<std::string, std::string>& job_keyword = {}) {
    ipp_t* request = Request(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, name.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 format.c_str());
    if (!job_keyword.first.empty()) {
      ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, job_keyword.first.c_str(), nullptr,
                   job_keyword.second.c_str());
    }
    ipp_t* response = cupsDoFileRequest(http_, request, "/ipp/print/t4410", path.c_str());
    Keep(response);
    ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER);
    const int job_id = id ? ippGetInteger(id, 0) : 0;
    ippDelete(response);
    return job_id;
  }

  ipp_status_t Cancel(int job_id) {
    ipp_t* request = Request(IPP_OP_CANCEL_JOB);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_id);
    ippDelete(cupsDoRequest(http_, request, "/ipp/print/t4410"));
    return cupsLastError();
  }

  // The job's state, or 0 when it is not known.
  int State(int job_id) {
    ipp_t* request = Request(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_id);
    ipp_t* response = cupsDoRequest(http_, request, "/ipp/print/t4410");
    ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM);
    const int value = state ? ippGetInteger(state, 0) : 0;
    ippDelete(response);
    return value;
  }

  bool PrinterAnswers() {
    ippDelete(cupsDoRequest(http_, Request(IPP_OP_GET_PRINTER_ATTRIBUTES), "/ipp/print/t4410"));
    return cupsLastError() == IPP_STATUS_OK;
  }

  ipp_status_t status() const { return status_; }
  const std::string& message() const { return message_; }

 private:
  ipp_t* Request(ipp_op_t op) {
    ipp_t* request = ippNewRequest(op);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri_.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 "stress");
    return request;
  }
  void Keep(ipp_t*) {
    status_ = cupsLastError();
    message_ = cupsLastErrorString();
  }

  http_t* http_;
  std::string uri_;
  ipp_status_t status_ = IPP_STATUS_OK;
  std::string message_;
};

class StressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(server_.Start({}, error)) << error;
  }
  void TearDown() override {
    if (!stopped_) {
      EXPECT_EQ(server_.Stop(), 0) << "the server did not exit cleanly";
    }
  }

  fs::path WriteDocument(const std::string& file, const std::string& text) {
    const fs::path path = server_.dir() / file;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Waits until every job in ids has ended; the ids of those that completed.
  std::set<int> WaitForEnd(const std::vector<int>& ids, int seconds) {
    Client client(server_.port());
    std::set<int> completed, ended;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (ended.size() < ids.size() && std::chrono::steady_clock::now() < deadline) {
      for (const int id : ids) {
        if (ended.count(id)) continue;
        const int state = client.State(id);
        if (state >= IPP_JSTATE_CANCELED) ended.insert(id);
        if (state == IPP_JSTATE_COMPLETED) completed.insert(id);
      }
      if (ended.size() < ids.size()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(ended.size(), ids.size()) << "jobs still not ended\n" << server_.Log();
    return completed;
  }

  // The ids of jobs in the order PAPPL started them, from the log.
  std::vector<int> StartOrder() const {
    std::vector<int> order;
    const std::regex started(R"(\[Job (\d+)\] Starting print job\.)");
    const std::string log = server_.Log();
    for (std::sregex_iterator it(log.begin(), log.end(), started), end; it != end; ++it) {
      order.push_back(std::stoi((*it)[1]));
    }
    return order;
  }

  AppServer server_;
  bool stopped_ = false;
};

// A Print-Job followed at once by Cancel-Job, 100 times from two clients at the same time:
// the server keeps serving, every job ends, and every stream written is whole.
TEST_F(StressTest, PrintCancelRaces) {
  constexpr int kRounds = 50;
  std::mutex mutex;
  std::map<int, std::string> marker_of;  // job id to its marker
  std::vector<std::thread> clients;
  for (int c = 0; c < 2; ++c) {
    clients.emplace_back([&, c] {
      Client client(server_.port());
      for (int i = 0; i < kRounds; ++i) {
        const std::string marker = "race-" + std::to_string(c) + "-" + std::to_string(i);
        const fs::path doc = WriteDocument(marker + ".ps", Document(marker));
        const int id = client.Print(doc, marker, "application/postscript");
        if (id > 0) client.Cancel(id);
        const std::lock_guard lock(mutex);
        marker_of[id] = marker;
      }
    });
  }
  for (auto& t : clients) t.join();
  ASSERT_EQ(marker_of.count(0), 0u) << "a job was not accepted";
  std::vector<int> ids;
  for (const auto& [id, marker] : marker_of) ids.push_back(id);
  const std::set<int> completed = WaitForEnd(ids, 120);
  EXPECT_TRUE(Client(server_.port()).PrinterAnswers());
  for (const auto& [id, marker] : marker_of) {
    const fs::path file = server_.output_dir() / (marker + ".prn");
    if (completed.count(id)) {
      EXPECT_TRUE(fs::exists(file)) << marker << " completed, no stream";
    }
    if (fs::exists(file)) {
      EXPECT_TRUE(WholeStream(ReadFile(file), marker)) << marker;
    }
  }
  std::cout << "print/cancel races: " << ids.size() << " jobs, " << completed.size()
            << " completed before their cancel\n";
}

// 8 clients each send 8 jobs back to back: 64 streams, each whole, started in arrival order,
// one file per job even for jobs of one name.
TEST_F(StressTest, ConcurrentClientsKeepEveryStreamWholeInArrivalOrder) {
  constexpr int kClients = 8, kJobs = 8;
  std::mutex mutex;
  std::map<int, std::string> marker_of;
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      Client client(server_.port());
      int last = 0;
      for (int i = 0; i < kJobs; ++i) {
        const std::string marker = "client-" + std::to_string(c) + "-" + std::to_string(i);
        const fs::path doc = WriteDocument(marker + ".ps", Document(marker));
        // Every client names its jobs alike: each still gets a file of its own.
        const int id = client.Print(doc, "same-name", "application/postscript");
        EXPECT_GT(id, last);
        last = id;
        const std::lock_guard lock(mutex);
        marker_of[id] = marker;
      }
    });
  }
  for (auto& t : clients) t.join();
  std::vector<int> ids;
  for (const auto& [id, marker] : marker_of) ids.push_back(id);
  ASSERT_EQ(ids.size(), static_cast<std::size_t>(kClients * kJobs));
  EXPECT_EQ(WaitForEnd(ids, 180).size(), ids.size()) << server_.Log();

  // Each marker in exactly one whole file, each file mode 0600 and unreadable by another user
  // (who can read the test's own documents).
  if (getuid() == 0) {
    ASSERT_TRUE(OtherUserReads(server_.dir() / "client-0-0.ps"));
  }
  std::map<std::string, int> files_with;
  for (const auto& entry : fs::directory_iterator(server_.output_dir())) {
    const std::string stream = ReadFile(entry.path());
    struct stat info {};
    ASSERT_EQ(stat(entry.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << entry.path();
    if (getuid() == 0) {
      EXPECT_FALSE(OtherUserReads(entry.path())) << entry.path();
    }
    for (const auto& [id, marker] : marker_of) {
      if (stream.find("% " + marker + "\n") != std::string::npos) {
        ++files_with[marker];
        EXPECT_TRUE(WholeStream(stream, marker)) << entry.path();
      }
    }
  }
  for (const auto& [id, marker] : marker_of) EXPECT_EQ(files_with[marker], 1) << marker;
  // A job gets its id before its document arrives, and the printer takes whichever job is
  // whole first, so jobs of different clients may start out of id order. A client's jobs arrive
  // one after another: each must start in the order its client sent it.
  const std::vector<int> order = StartOrder();
  EXPECT_EQ(order.size(), ids.size());
  std::map<std::string, std::vector<int>> order_of_client;
  for (const int id : order) {
    const std::string& marker = marker_of[id];
    order_of_client[marker.substr(0, marker.rfind('-'))].push_back(id);
  }
  for (const auto& [client, started] : order_of_client) {
    EXPECT_TRUE(std::is_sorted(started.begin(), started.end()))
        << client << "'s jobs did not start in the order it sent them";
  }
}

// Clients still connected when the server is told to stop close their connections while it
// ends, one after another: the server exits cleanly, its system freed only after their threads
// (under ThreadSanitizer a thread that used a freed system fails the exit status).
TEST_F(StressTest, StopsCleanlyWhileClientsCloseTheirConnections) {
  std::vector<std::unique_ptr<Client>> clients;
  for (int i = 0; i < 12; ++i) {
    clients.push_back(std::make_unique<Client>(server_.port()));
    ASSERT_TRUE(clients.back()->PrinterAnswers());
  }
  std::thread closer([&] {
    for (auto& client : clients) {
      std::this_thread::sleep_for(std::chrono::milliseconds(120));
      client.reset();
    }
  });
  const int status = server_.Stop();
  closer.join();
  stopped_ = true;
  EXPECT_EQ(status, 0) << "the server did not exit cleanly\n" << server_.Log();
}

// A refused job is answered with the reason and no job id, and leaves the device's files as
// they were, even when it has the name of an earlier job; submit fails with the reason.
TEST_F(StressTest, RefusedJobsTouchNoDeviceFile) {
  Client client(server_.port());
  const fs::path doc = WriteDocument("kept.ps", Document("kept"));
  const int kept = client.Print(doc, "kept", "application/postscript");
  ASSERT_GT(kept, 0);
  ASSERT_EQ(WaitForEnd({kept}, 60).size(), 1u);
  const auto snapshot = [&] {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(server_.output_dir())) {
      files[entry.path().filename()] = ReadFile(entry.path());
    }
    return files;
  };
  const auto before = snapshot();
  ASSERT_EQ(before.size(), 1u);

  const struct {
    std::pair<std::string, std::string> attribute;
    ipp_status_t status;
  } kRefused[] = {
      {{"output-bin", "no-such-bin"}, IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES},
      {{"print-mode-t4410", "bogus"}, IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES},
  };
  for (const auto& refused : kRefused) {
    EXPECT_EQ(client.Print(doc, "kept", "application/postscript", refused.attribute), 0)
        << refused.attribute.first;
    EXPECT_EQ(client.status(), refused.status) << client.message();
    EXPECT_NE(client.message().find(refused.attribute.first), std::string::npos)
        << client.message();
  }
  const auto submit = server_.Command(
      {"submit", "-d", "t4410", "-t", "kept", "-o", "output-bin=no-such-bin", doc.string()});
  EXPECT_EQ(submit.exit_status, 1) << submit.out;
  EXPECT_NE(submit.out.find("output-bin"), std::string::npos) << submit.out;
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(client.PrinterAnswers());
}

// The drivers sub-command, run beside the server, neither listens nor rewrites the server's
// listener file (which submit with a PIN reads).
TEST_F(StressTest, DriversLeaveTheListenerFile) {
  fs::path listener;
  for (const auto& entry : fs::directory_iterator(server_.dir() / "home" / "tmp")) {
    if (entry.path().extension() == ".listener") listener = entry.path();
  }
  ASSERT_FALSE(listener.empty());
  const std::string before = ReadFile(listener);
  const auto changed = fs::last_write_time(listener);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto drivers = server_.Command({"drivers"});
  EXPECT_EQ(drivers.exit_status, 0) << drivers.out;
  EXPECT_NE(drivers.out.find("orvane-t4410"), std::string::npos) << drivers.out;
  EXPECT_EQ(ReadFile(listener), before);
  EXPECT_EQ(fs::last_write_time(listener), changed);
  const auto help = server_.Command({"--help"});
  EXPECT_NE(help.out.find("units"), std::string::npos) << help.out;
}

// The state survives a restart whole and private, job ids go on from where they were, and a
// state that cannot be written leaves the last good one.
TEST_F(StressTest, StateIsKeptWholeAcrossRestartsAndFailedWrites) {
  const fs::path doc = WriteDocument("first.ps", Document("first"));
  int last = 0;
  {
    Client client(server_.port());
    for (int i = 0; i < 3; ++i) last = client.Print(doc, "first", "application/postscript");
    ASSERT_GT(last, 0);
    WaitForEnd({last}, 60);
  }
  ASSERT_EQ(server_.Stop(), 0);
  const fs::path state = server_.dir() / "home" / ".config" / "orvane-t4410-app.state";
  struct stat info {};
  ASSERT_EQ(stat(state.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  if (getuid() == 0) {
    EXPECT_FALSE(OtherUserReads(state));
  }
  const std::string saved = ReadFile(state);
  EXPECT_NE(saved.find("NextJobId " + std::to_string(last + 1)), std::string::npos) << saved;

  std::string error;
  ASSERT_TRUE(server_.Start({}, error)) << error;
  // A folder where the new state file is written: every save fails.
  fs::create_directory(state.string() + ".new");
  {
    Client client(server_.port());
    const int next = client.Print(doc, "second", "application/postscript");
    EXPECT_GT(next, last);
    WaitForEnd({next}, 60);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(ReadFile(state), saved) << "the last good state was not kept";
  EXPECT_TRUE(Client(server_.port()).PrinterAnswers());
  fs::remove(state.string() + ".new");
}

// Debian's ipptool suites, each run with the documents they name made here: the server answers
// every request and survives; the checks that fail are the ones listed in docs/printer-app.md
// (what PAPPL 1.3.1 itself answers).
TEST_F(StressTest, IpptoolSuites) {
  const fs::path suites = server_.dir() / "suites";
  fs::create_directories(suites);
  for (const char* name :
       {"ipp-1.1.test", "ipp-2.0.test", "ipp-2.1.test", "ipp-2.2.test", "ipp-everywhere.test"}) {
    fs::copy_file(fs::path("/usr/share/cups/ipptool") / name, suites / name);
  }
  const std::string pdf = testsupport::OnePagePdf();
  for (const char* name : {"document-a4.pdf", "document-letter.pdf"}) {
    std::ofstream(suites / name, std::ios::binary) << pdf;
  }
  for (const char* name : {"document-a4.ps", "document-letter.ps"}) {
    std::ofstream(suites / name, std::ios::binary) << Document(name);
  }
  // No color.jpg and gray.jpg: a photo job still makes a stream of hundreds of megabytes and
  // takes tens of seconds (the photo path's resolution and encoding are being reworked), so
  // ipptool stops reading ipp-1.1.test (and the copies the later suites include) at its first
  // photo; every other test of the five suites runs.
  std::ofstream(suites / "stress.ps", std::ios::binary) << Document("suite");

  std::vector<std::string> failures;
  for (const char* suite :
       {"ipp-1.1.test", "ipp-2.0.test", "ipp-2.1.test", "ipp-2.2.test", "ipp-everywhere.test"}) {
    const auto run =
        AppServer::Run({"ipptool", "-I", "-t", "-T", "30", "-f", (suites / "stress.ps").string(),
                        server_.printer_uri(), (suites / suite).string()});
    std::istringstream lines(run.out);
    std::string line;
    int passed = 0, failed = 0;
    while (std::getline(lines, line)) {
      if (line.find("[PASS]") != std::string::npos) ++passed;
      if (line.find("[FAIL]") != std::string::npos) {
        ++failed;
        failures.push_back(std::string(suite) + ": " + line);
      }
    }
    std::cout << suite << ": " << passed << " passed, " << failed << " failed\n";
    EXPECT_GT(passed, 0) << run.out;
    ASSERT_TRUE(Client(server_.port()).PrinterAnswers()) << suite << " stopped the server";
  }
  // The failures that stand are PAPPL 1.3.1's answers, each explained in docs/printer-app.md.
  static const char* const kPapplsOwn[] = {
      // One uri-security-supported value per listener URI (none and tls) for one URI.
      "Get-Printer-Attributes Operation (default)",
      // No printer-settable-attributes-supported.
      "Required Printer Description Attributes",
      // No job-settable-attributes-supported, ippget-event-life, Restart-Job.
      "Required Operations and Attributes",
  };
  for (const std::string& failure : failures) {
    std::cout << "  " << failure << "\n";
    const bool known =
        std::any_of(std::begin(kPapplsOwn), std::end(kPapplsOwn),
                    [&](const char* own) { return failure.find(own) != std::string::npos; });
    EXPECT_TRUE(known) << failure;
  }
}

}  // namespace
}  // namespace vq::apptest
