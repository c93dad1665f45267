// The driver's preferences file: the writability test leaves no file and no changed mask,
// writes keep other keys and the file's mode, owner and group, a file that is no dictionary is left
// alone, and concurrent writers in several processes lose nothing.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/cf/cf.h"
#include "security-pane/preferences-store.h"
#include "tests/support/file-text.h"
#include "tests/support/temp-folder.h"

namespace {

namespace fs = std::filesystem;

// Runs the preferences store against a property list in a temporary folder, whose path the fixture
// hands over in an environment variable. Small helpers turn C++ strings into CFStrings and back.
// Results are checked through the store itself, in the file's raw text and with stat. Two tests
// fork: a child inherits the variable, so it works on the same file, and reports back through its
// exit status.
vq::ScopedCF<CFStringRef> String(const std::string& text) {
  return vq::ScopedCF<CFStringRef>(
      CFStringCreateWithCString(kCFAllocatorDefault, text.c_str(), kCFStringEncodingUTF8));
}

// A failed lookup becomes "(none)", which covers both a missing key and a value that is no string.
// Test values must fit 256 bytes with the terminator.
std::string Get(const std::string& key) {
  CFStringRef value = nullptr;
  if (!VQPropertyGetString(String(key).get(), &value)) return "(none)";
  char buffer[256];
  CFStringGetCString(value, buffer, sizeof buffer, kCFStringEncodingUTF8);
  CFRelease(value);
  return buffer;
}

bool Set(const std::string& key, const std::string& value) {
  return VQPropertySetStirng(String(key).get(), String(value).get());
}

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.ok()) << temp_.error();
    folder_ = temp_.path();
    path_ = (folder_ / "orvane.printers.T4410.plist").string();
    setenv("VQ_T4410_PREFERENCES", path_.c_str(), 1);
  }
  void TearDown() override { unsetenv("VQ_T4410_PREFERENCES"); }
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // next line runs.
  void Write(const std::string& text) const { std::ofstream(path_) << text; }
  std::string Read() const { return vq::testsupport::ReadFile(path_).value_or(""); }

  vq::testsupport::TempFolder temp_{"vq-prefs", ::testing::TempDir()};
  fs::path folder_;
  std::string path_;
};

TEST_F(PreferencesTest, WritabilityTestLeavesNoFileAndTheMaskAsItWas) {
  // A mask can be read only by setting another, so a known 022 goes in first; the later call both
  // returns the current mask and restores the old one.
  const mode_t before = umask(022);
  EXPECT_TRUE(VQPropertyIsWritable());
  EXPECT_FALSE(fs::exists(path_));
  const mode_t after = umask(before);
  EXPECT_EQ(after, 022);
  // An unwritable place answers false.
  setenv("VQ_T4410_PREFERENCES", (folder_ / "missing" / "prefs.plist").c_str(), 1);
  EXPECT_FALSE(VQPropertyIsWritable());
}

TEST_F(PreferencesTest, ANewFileIsGroupWritableAndASecondKeyKeepsTheFirst) {
  // Under this mask a plain 0666 create would give 0644, so the 0664 below shows that group write
  // is granted in spite of it.
  const mode_t before = umask(022);
  ASSERT_TRUE(Set("first", "one"));
  umask(before);
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0664u);
  ASSERT_TRUE(Set("second", "two"));
  ASSERT_TRUE(Set("first", "uno"));
  EXPECT_EQ(Get("first"), "uno");
  EXPECT_EQ(Get("second"), "two");
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0664u);
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(PreferencesTest, OtherEntriesAndTheModeAreKept) {
  Write(
      "<plist version=\"1.0\"><dict><key>n</key><integer>7</integer>"
      "<key>d</key><dict/></dict></plist>");
  chmod(path_.c_str(), 0640);
  ASSERT_TRUE(Set("s", "text"));
  EXPECT_EQ(Get("s"), "text");
  EXPECT_EQ(Get("n"), "(none)");  // a number is no string
  EXPECT_EQ(Get("d"), "(none)");
  // Get can't return a number, so the raw text has to show that the integer survived the write.
  EXPECT_NE(Read().find("<integer>7</integer>"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(PreferencesTest, AFileThatIsNoDictionaryIsLeftAlone) {
  for (const std::string text : {"not a property list", "<plist><array/></plist>"}) {
    Write(text);
    EXPECT_EQ(Get("k"), "(none)");
    EXPECT_FALSE(Set("k", "v"));
    EXPECT_EQ(Read(), text);
  }
}

TEST_F(PreferencesTest, ConcurrentWritersLoseNoKey) {
  constexpr int kWriters = 4;
  constexpr int kKeys = 25;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      bool ok = true;
      for (int k = 0; k < kKeys; ++k) {
        // Set stands before && so that one failure doesn't stop the later keys from being tried.
        ok = Set("w" + std::to_string(w) + "k" + std::to_string(k), "v") && ok;
      }
      // _exit skips destructors and exit handlers, so a child can't remove the temporary folder
      // its siblings still use.
      _exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Read only after the children have ended. The names w0k0 to w3k24 are 100 different keys, so
  // one dropped by an overlapping write comes back as "(none)".
  for (int w = 0; w < kWriters; ++w) {
    for (int k = 0; k < kKeys; ++k) {
      EXPECT_EQ(Get("w" + std::to_string(w) + "k" + std::to_string(k)), "v");
    }
  }
}

// A file shared by a group: a member who may write the file but not its folder writes it, and it
// keeps its owner, group and mode; a write by root adds no owner and leaves no set-id bit.
TEST_F(PreferencesTest, AGroupSharedFileKeepsItsOwnerGroupAndMode) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to hand the file to other users";
  constexpr uid_t kOwner = 61001;
  constexpr uid_t kMember = 61002;
  constexpr gid_t kGroup = 61000;
  Write("<plist version=\"1.0\"><dict/></plist>");
  ASSERT_EQ(chown(path_.c_str(), kOwner, kGroup), 0);
  // Comes after chown, which may clear set-id bits. 06664 is 0664 plus both bits, and the 07777
  // mask in expectKept would show either one if it stayed.
  ASSERT_EQ(chmod(path_.c_str(), 06664), 0);
  ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);  // the folder is root's alone
  auto expectKept = [&] {
    struct stat info {};
    ASSERT_EQ(stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kOwner);
    EXPECT_EQ(info.st_gid, kGroup);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
  };
  ASSERT_TRUE(Set("root", "r"));
  expectKept();

  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const gid_t groups[] = {kGroup};
    // The groups change while the process is still root, since after setuid it may no longer set
    // them. The member isn't the owner, so its write access comes from the group bits.
    const bool member = setgroups(1, groups) == 0 && setgid(kGroup) == 0 && setuid(kMember) == 0;
    _exit(member && VQPropertyIsWritable() && Set("member", "m") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  expectKept();
  EXPECT_EQ(Get("root"), "r");
  EXPECT_EQ(Get("member"), "m");
}

}  // namespace
