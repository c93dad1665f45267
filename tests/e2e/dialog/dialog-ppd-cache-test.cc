// The compiled-PPD cache seen from the whole program: a run on a cached PPD shows the same dialog
// as a run that compiles the PPD with libcups, without loading libcups; a changed PPD, and a
// cache entry that is damaged, foreign, or not a plain file, make the program compile the PPD
// again and show the dialog of the PPD as it is; a cache that cannot be used changes nothing.
// The dynamic loader's own log (LD_DEBUG=files) tells which libraries a run loaded.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/file-text.h"
#include "tests/support/run-program.h"
#include "tests/support/temp-folder.h"

namespace {

namespace fs = std::filesystem;
using vq::testsupport::ReadFile;
using vq::testsupport::RunOptions;
using vq::testsupport::RunProgram;
using vq::testsupport::TempFolder;
using vq::testsupport::WriteFile;

// One run of `vqdialog --json show`: its output and whether libcups was loaded.
struct ShowRun {
  int status = -1;
  std::string out, err;
  bool loadedCups = false;
};

class PpdCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok()) << folder_.error();
    ppd_ = folder_.Path("printer.ppd").string();
    ASSERT_TRUE(WriteFile(ppd_, ReadFile(VQ_TEST_PPD).value_or("")));
    cache_ = folder_.Path("cache").string();
    ASSERT_TRUE(fs::create_directory(cache_));
    // The uncached dialog: the cache folder cannot be made (its parent is a file).
    ASSERT_TRUE(WriteFile(folder_.Path("not-a-folder").string(), "x"));
    uncached_ = Show(folder_.Path("not-a-folder").string() + "/cache");
    ASSERT_EQ(uncached_.status, 0) << uncached_.err;
    ASSERT_TRUE(uncached_.loadedCups);
  }

  // Runs the dialog on the PPD copy with the cache below cacheHome.
  ShowRun Show(const std::string& cacheHome) {
    const std::string log = folder_.Path("ld").string();
    for (const auto& entry : fs::directory_iterator(folder_.str()))
      if (entry.path().filename().string().rfind("ld.", 0) == 0) fs::remove(entry.path());
    RunOptions options;
    options.environment = {
        {"XDG_CACHE_HOME", cacheHome}, {"LD_DEBUG", "files"}, {"LD_DEBUG_OUTPUT", log}};
    const auto run = RunProgram({VQ_TEST_VQDIALOG, "--ppd", ppd_, "--json", "show"}, options);
    ShowRun shown{run.exit_status, run.out, run.err, false};
    for (const auto& entry : fs::directory_iterator(folder_.str())) {
      if (entry.path().filename().string().rfind("ld.", 0) != 0) continue;
      const std::string text = ReadFile(entry.path().string()).value_or("");
      if (text.find("file=libcups.so") != std::string::npos) shown.loadedCups = true;
    }
    return shown;
  }

  // The one entry in the cache folder; empty when there is not exactly one.
  std::string Entry() const {
    std::vector<std::string> found;
    const fs::path dir = fs::path(cache_) / "vqdialog";
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(dir, ignored)) found.push_back(entry.path());
    return found.size() == 1 ? found.front() : std::string();
  }

  void ExpectSameDialog(const ShowRun& run) const {
    EXPECT_EQ(run.status, uncached_.status);
    EXPECT_EQ(run.out, uncached_.out);
    EXPECT_EQ(run.err, uncached_.err);
  }

  TempFolder folder_{"vq-ppd-cache-e2e"};
  std::string ppd_, cache_;
  ShowRun uncached_;
};

TEST_F(PpdCacheTest, AWarmCacheShowsTheSameDialogWithoutLibcups) {
  const ShowRun cold = Show(cache_);
  ExpectSameDialog(cold);
  EXPECT_TRUE(cold.loadedCups);
  const std::string entry = Entry();
  ASSERT_FALSE(entry.empty());
  struct stat status {};
  ASSERT_EQ(stat(entry.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((fs::path(cache_) / "vqdialog").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);

  const ShowRun warm = Show(cache_);
  ExpectSameDialog(warm);
  EXPECT_FALSE(warm.loadedCups);
}

TEST_F(PpdCacheTest, AnEditedPpdIsCompiledAgain) {
  ASSERT_EQ(Show(cache_).status, 0);
  // The same size and a changed display text of a choice: the dialog must show the new text.
  std::string text = ReadFile(ppd_).value_or("");
  const std::size_t at = text.find("Glossy/Glossy");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 13, "Glossy/Glossx");
  ASSERT_TRUE(WriteFile(ppd_, text));
  uncached_ = Show(folder_.Path("not-a-folder").string() + "/cache");
  ASSERT_NE(uncached_.out.find("Glossx"), std::string::npos);
  const ShowRun edited = Show(cache_);
  ExpectSameDialog(edited);
  EXPECT_TRUE(edited.loadedCups);
  ExpectSameDialog(Show(cache_));
}

TEST_F(PpdCacheTest, AnUnusableCacheChangesNothing) {
  // No cache folder can be found without a home, nor made below a file.
  RunOptions homeless;
  homeless.unset_environment = {"HOME", "XDG_CACHE_HOME"};
  const auto run = RunProgram({VQ_TEST_VQDIALOG, "--ppd", ppd_, "--json", "show"}, homeless);
  EXPECT_EQ(run.exit_status, uncached_.status);
  EXPECT_EQ(run.out, uncached_.out);
  ExpectSameDialog(Show(folder_.Path("not-a-folder").string() + "/cache"));

  // A link in place of the cache folder is neither read nor written through, even when it
  // leads to a folder holding a good entry.
  const std::string elsewhere = folder_.Path("elsewhere").string();
  ASSERT_TRUE(fs::create_directory(elsewhere));
  ASSERT_EQ(Show(elsewhere).status, 0);
  fs::create_directory_symlink(fs::path(elsewhere) / "vqdialog", fs::path(cache_) / "vqdialog");
  const auto before = fs::last_write_time(fs::path(elsewhere) / "vqdialog");
  const ShowRun linked = Show(cache_);
  ExpectSameDialog(linked);
  EXPECT_TRUE(linked.loadedCups);
  EXPECT_EQ(fs::last_write_time(fs::path(elsewhere) / "vqdialog"), before);
}

// What becomes of the cache entry before the next run.
struct Damage {
  const char* name;
  // Changes the entry (its path given); other is a good entry made for another PPD.
  std::function<void(const std::string& entry, const std::string& other)> apply;
};

std::string Bytes(const std::string& path) {
  return ReadFile(path).value_or("");
}

void Put(const std::string& path, const std::string& bytes) {
  fs::remove(path);
  ASSERT_TRUE(WriteFile(path, bytes));
}

// The offset of the model after the entry's header: magic, version, the PPD's path, five
// numbers of its status and the locale settings.
std::size_t BodyOffset(const std::string& bytes) {
  uint32_t length = 0;
  std::memcpy(&length, bytes.data() + 8, 4);
  std::size_t at = 12 + length + 5 * 8;
  std::memcpy(&length, bytes.data() + at, 4);
  return at + 4 + length;
}

const Damage kDamages[] = {
    {"truncated",
     [](const std::string& e, const std::string&) {
       const std::string b = Bytes(e);
       Put(e, b.substr(0, b.size() / 2));
     }},
    {"last byte missing",
     [](const std::string& e, const std::string&) {
       const std::string b = Bytes(e);
       Put(e, b.substr(0, b.size() - 1));
     }},
    {"empty", [](const std::string& e, const std::string&) { Put(e, ""); }},
    {"a byte too many", [](const std::string& e, const std::string&) { Put(e, Bytes(e) + "x"); }},
    {"other format version",
     [](const std::string& e, const std::string&) {
       std::string b = Bytes(e);
       b[4] = static_cast<char>(b[4] + 1);
       Put(e, b);
     }},
    {"main count out of range",
     [](const std::string& e, const std::string&) {
       std::string b = Bytes(e);
       std::memset(b.data() + BodyOffset(b), 0xFF, 4);
       Put(e, b);
     }},
    {"text length out of range",
     [](const std::string& e, const std::string&) {
       std::string b = Bytes(e);
       std::memset(b.data() + BodyOffset(b) + 4, 0xFF, 4);
       Put(e, b);
     }},
    {"constraint naming no choice",
     [](const std::string& e, const std::string&) {
       std::string b = Bytes(e);
       std::memset(b.data() + b.size() - 2, 0xFF, 2);
       Put(e, b);
     }},
    {"garbage",
     [](const std::string& e, const std::string&) { Put(e, std::string(4096, '\xA5')); }},
    {"another PPD's entry",
     [](const std::string& e, const std::string& other) { Put(e, Bytes(other)); }},
    {"symbolic link to a good entry",
     [](const std::string& e, const std::string&) {
       const std::string copy = e + ".copy";
       ASSERT_TRUE(WriteFile(copy, Bytes(e)));
       fs::remove(e);
       fs::create_symlink(copy, e);
     }},
    {"named pipe",
     [](const std::string& e, const std::string&) {
       fs::remove(e);
       ASSERT_EQ(mkfifo(e.c_str(), 0600), 0);
     }},
};

TEST_F(PpdCacheTest, ADamagedEntryIsCompiledAgainAndReplaced) {
  // A good entry of another PPD (the same content under another name) for the foreign case.
  TempFolder otherFolder("vq-ppd-cache-other");
  ASSERT_TRUE(otherFolder.ok());
  const std::string otherCache = otherFolder.Path("cache").string();
  const std::string savedPpd = ppd_;
  ppd_ = otherFolder.Path("other.ppd").string();
  ASSERT_TRUE(WriteFile(ppd_, Bytes(savedPpd)));
  ASSERT_EQ(Show(otherCache).status, 0);
  ppd_ = savedPpd;
  std::string other;
  for (const auto& e : fs::directory_iterator(fs::path(otherCache) / "vqdialog")) other = e.path();
  ASSERT_FALSE(other.empty());

  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    fs::remove_all(cache_);
    ASSERT_TRUE(fs::create_directory(cache_));
    ASSERT_EQ(Show(cache_).status, 0);
    const std::string entry = Entry();
    ASSERT_FALSE(entry.empty());
    damage.apply(entry, other);

    const ShowRun damaged = Show(cache_);
    ExpectSameDialog(damaged);
    EXPECT_TRUE(damaged.loadedCups);
    // The entry is a plain file again, written for this PPD: the next run uses it.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(entry)));
    const ShowRun again = Show(cache_);
    ExpectSameDialog(again);
    EXPECT_FALSE(again.loadedCups);
  }
}

}  // namespace
