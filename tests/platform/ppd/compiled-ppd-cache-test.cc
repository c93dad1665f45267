// The parse cache: an unchanged PPD is not parsed again, a changed one is, and a context keeps
// its indexes while the file changes under it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/ppd/ppd-cache.h"
#include "tests/platform/ppd/ppd-test-support.h"
#include "tests/support/file-text.h"
#include "tests/support/temp-folder.h"

namespace {

using vq::testing::FromPascal;
using vq::testing::OpenContext;
using vq::testing::OptionString;
using vq::testing::Pascal;
using vq::testing::PrinterInfo;

// A private copy of the fixture PPD that the test may rewrite.
class CacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok()) << folder_.error();
    path_ = folder_.Path("printer.ppd").string();
    original_ = vq::testsupport::ReadFile(VQ_FIXTURE_PPD_PATH).value_or("");
    Write(original_, 1000000000);
  }
  // Writes the file and sets its modification time (seconds since the epoch).
  void Write(const std::string& text, time_t mtime) {
    ASSERT_TRUE(vq::testsupport::WriteFile(path_, text)) << path_;
    struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
  }

  vq::testsupport::TempFolder folder_{"vq-ppd-cache"};
  std::string path_, original_;
};

TEST_F(CacheTest, UnchangedFileIsParsedOnce) {
  PrinterInfo info(path_);
  long before = vq::ppd::CacheParseCount();
  for (int i = 0; i < 5; ++i) {
    OpenContext context(info.get());
    ASSERT_EQ(context.status(), noErr);
  }
  EXPECT_EQ(vq::ppd::CacheParseCount() - before, 1);
}

TEST_F(CacheTest, ChangedFileIsParsedAgainWhileOpenContextsKeepTheirIndexes) {
  PrinterInfo info(path_);
  OpenContext old(info.get());
  ASSERT_EQ(old.status(), noErr);
  SInt16 staple = ppdGetMainIndex(old.get(), Pascal("Staple").get());
  PPDUIOption corner{};
  ASSERT_TRUE(ppdGetIndUIOption(old.get(), staple, 1, &corner));

  // The same size, a new choice name and a new time: the file must be read again.
  std::string changed = original_;
  changed.replace(changed.find("*Staple Corner/Corner"), 21, "*Staple Cornar/Cornar");
  long before = vq::ppd::CacheParseCount();
  Write(changed, 1000000100);
  OpenContext fresh(info.get());
  ASSERT_EQ(fresh.status(), noErr);
  EXPECT_EQ(vq::ppd::CacheParseCount() - before, 1);
  EXPECT_EQ(OptionString(fresh.get(), corner.optionIndex), "Cornar");
  EXPECT_EQ(OptionString(old.get(), corner.optionIndex), "Corner");

  // A file that stops parsing fails the open and is no longer served from the cache.
  Write("not a PPD\n", 1000000200);
  OpenContext broken(info.get());
  EXPECT_EQ(broken.status(), kPPDFileErr);
  Write(changed, 1000000100);
  OpenContext back(info.get());
  EXPECT_EQ(back.status(), noErr);
}

TEST_F(CacheTest, ClearingTheCacheForcesAParse) {
  PrinterInfo info(path_);
  { OpenContext first(info.get()); }
  vq::ppd::ClearCache();
  long before = vq::ppd::CacheParseCount();
  OpenContext second(info.get());
  EXPECT_EQ(second.status(), noErr);
  EXPECT_EQ(vq::ppd::CacheParseCount() - before, 1);
}

}  // namespace
