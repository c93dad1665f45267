// The temporary folder owner: where and how it makes the folder, that it removes the folder
// with everything inside (nested folders, a folder without permissions, a symbolic link whose
// target outside must survive), hands ownership on when moved, and keeps the folder on request.
#include "tests/support/temp-folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>

namespace vq::testsupport {
namespace {

namespace fs = std::filesystem;

TEST(TempFolder, IsANewPrivateFolderNamedAfterItsPrefix) {
  TempFolder first("vq-support-name");
  TempFolder second("vq-support-name");
  ASSERT_TRUE(first.ok()) << first.error();
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_NE(first.path(), second.path());
  EXPECT_EQ(first.path().parent_path(), fs::temp_directory_path());
  // rfind with position 0 can match only at the start, so this checks a prefix.
  EXPECT_EQ(first.path().filename().string().rfind("vq-support-name-", 0), 0u);
  EXPECT_EQ(first.str(), first.path().string());
  EXPECT_EQ(first.Path("a/b"), first.path() / "a" / "b");
  struct stat info {};
  ASSERT_EQ(stat(first.path().c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(TempFolder, IsMadeUnderTheBaseItIsGiven) {
  TempFolder base("vq-support-base");
  ASSERT_TRUE(base.ok()) << base.error();
  // Declared after base, so it is destroyed first and removes its folder while base still exists.
  TempFolder inner("inner", base.path());
  ASSERT_TRUE(inner.ok()) << inner.error();
  EXPECT_EQ(inner.path().parent_path(), base.path());
}

TEST(TempFolder, UnderAMissingBaseReportsWhy) {
  // mkdtemp does not create missing parents, so this fails; the message quotes the name with its
  // X's, kept apart from the buffer mkdtemp changes.
  const TempFolder folder("x", "/nonexistent/vq-support");
  EXPECT_FALSE(folder.ok());
  EXPECT_NE(folder.error().find("/nonexistent/vq-support/x-XXXXXX"), std::string::npos)
      << folder.error();
  // With an empty path both calls return nothing, instead of using "file" relative to the working
  // directory.
  EXPECT_FALSE(folder.Write("file", "text"));
  EXPECT_FALSE(folder.Read("file"));
}

TEST(TempFolder, GoesWithEverythingInsideButNotWhatALinkPointsTo) {
  TempFolder outside("vq-support-outside");
  ASSERT_TRUE(outside.ok()) << outside.error();
  ASSERT_TRUE(outside.Write("target/kept.txt", "kept"));
  fs::path path;
  {
    // The inner scope runs the destructor before the checks below, while outside, declared
    // earlier, still owns the link's target.
    TempFolder folder("vq-support-gone");
    ASSERT_TRUE(folder.ok()) << folder.error();
    path = folder.path();
    ASSERT_TRUE(folder.Write("top.txt", "top"));
    ASSERT_TRUE(folder.Write("a/b/c/deep.txt", "deep"));
    ASSERT_TRUE(folder.Write("locked/inside.txt", "inside"));
    // With no permissions left, a user other than root could not list this folder, so removal
    // works only because Remove adds the owner's permissions back before descending.
    fs::permissions(folder.Path("locked"), fs::perms::none);
    fs::create_directory_symlink(outside.Path("target"), folder.Path("link"));
    ASSERT_TRUE(fs::exists(folder.Path("a/b/c/deep.txt")));
  }
  // symlink_status looks at the path itself without following a link.
  EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << path;
  EXPECT_EQ(outside.Read("target/kept.txt"), "kept");
}

TEST(TempFolder, WritesAndReadsFilesByName) {
  TempFolder folder("vq-support-files");
  ASSERT_TRUE(folder.ok()) << folder.error();
  // The explicit length keeps all 8 bytes; without it the string would end at the null after
  // "one", with 3.
  const std::string bytes("one\0two\xff", 8);
  const auto written = folder.Write("sub/file.bin", bytes);
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, folder.Path("sub/file.bin"));
  EXPECT_EQ(folder.Read("sub/file.bin"), bytes);
  EXPECT_EQ(folder.Read("missing"), std::nullopt);
  EXPECT_FALSE(folder.Write("sub/file.bin/below", "x"));  // a file is no folder
}

TEST(TempFolder, MovingHandsTheFolderOn) {
  fs::path path;
  {
    // Declared outside the scope of original, so that it outlives the owner it takes the folder
    // from.
    TempFolder moved_to("vq-support-unused");
    ASSERT_TRUE(moved_to.ok());
    const fs::path replaced = moved_to.path();
    {
      TempFolder original("vq-support-move");
      ASSERT_TRUE(original.ok()) << original.error();
      path = original.path();
      moved_to = std::move(original);
      EXPECT_FALSE(fs::exists(replaced));  // the folder it held before went
      EXPECT_FALSE(original.ok());         // moved from: owns nothing
    }
    // By now the destructor of original has run; its path was emptied by the move, so Remove
    // returned at once.
    EXPECT_TRUE(fs::exists(path));  // the moved-from owner removed nothing
    TempFolder constructed(std::move(moved_to));
    EXPECT_EQ(constructed.path(), path);
  }
  // The folder went with constructed, its last owner, when the block closed.
  EXPECT_FALSE(fs::exists(path));
}

TEST(TempFolder, KeptFolderStays) {
  fs::path path;
  {
    TempFolder folder("vq-support-kept");
    ASSERT_TRUE(folder.ok()) << folder.error();
    ASSERT_TRUE(folder.Write("note.txt", "look here"));
    path = folder.path();
    folder.Keep();
  }
  EXPECT_TRUE(fs::exists(path / "note.txt"));
  // Keep turned off the removal by the owner, so the test clears the folder itself.
  fs::remove_all(path);
}

}  // namespace
}  // namespace vq::testsupport
