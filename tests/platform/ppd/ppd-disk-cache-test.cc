// The compiled-PPD cache on disk keeps the entries of the PPDs used last: writes beyond its bound
// remove those used longest ago, and a read that hits keeps its entry among the kept.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ppd/ppd-disk-cache.h"
#include "tests/support/temp-folder.h"

namespace {

using vq::ppd::DiskKey;

// The key of a PPD that need not exist: the cache looks only at the key.
DiskKey KeyOf(int n) {
  DiskKey key;
  key.path = "/nowhere/queue-" + std::to_string(n) + ".ppd";
  key.inode = static_cast<uint64_t>(n);
  key.size = 100;
  return key;
}

class DiskCacheBound : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok()) << folder_.error();
    const char* was = std::getenv("XDG_CACHE_HOME");
    had_ = was != nullptr;
    if (had_) old_ = was;
    setenv("XDG_CACHE_HOME", folder_.str().c_str(), 1);
  }
  void TearDown() override {
    if (had_) {
      setenv("XDG_CACHE_HOME", old_.c_str(), 1);
    } else {
      unsetenv("XDG_CACHE_HOME");
    }
  }

  // The entry files of the cache folder.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    const std::string dir = folder_.str() + "/vqdialog";
    if (DIR* folder = opendir(dir.c_str())) {
      while (const dirent* entry = readdir(folder)) {
        if (std::string(entry->d_name).rfind("ppd-", 0) == 0)
          names.push_back(dir + "/" + entry->d_name);
      }
      closedir(folder);
    }
    return names;
  }

  vq::testsupport::TempFolder folder_{"vq-ppd-disk-cache"};
  bool had_ = false;
  std::string old_;
};

TEST_F(DiskCacheBound, KeepsThePpdsUsedLast) {
  for (int n = 0; n < 32; ++n) vq::ppd::WriteCompiledPPD(KeyOf(n), "compiled " + std::to_string(n));
  ASSERT_EQ(Entries().size(), 32u);
  // Every entry made long ago; then the first PPD is used again.
  for (const std::string& entry : Entries()) {
    const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, entry.c_str(), times, 0), 0) << entry;
  }
  ASSERT_EQ(vq::ppd::ReadCompiledPPD(KeyOf(0)), "compiled 0");
  // Queue runs, each with a PPD of its own: the eight new ones and the one used again are kept,
  // and as many of those used longest ago are removed.
  for (int n = 100; n < 108; ++n) {
    vq::ppd::WriteCompiledPPD(KeyOf(n), "compiled " + std::to_string(n));
  }
  EXPECT_EQ(Entries().size(), 32u);
  EXPECT_EQ(vq::ppd::ReadCompiledPPD(KeyOf(0)), "compiled 0");
  for (int n = 100; n < 108; ++n) {
    EXPECT_EQ(vq::ppd::ReadCompiledPPD(KeyOf(n)), "compiled " + std::to_string(n)) << n;
  }
  int old_kept = 0;
  for (int n = 1; n < 32; ++n) old_kept += vq::ppd::ReadCompiledPPD(KeyOf(n)).has_value() ? 1 : 0;
  EXPECT_EQ(old_kept, 32 - 8 - 1);
}

}  // namespace
