// Whole-file reads and writes: bytes kept exactly, an empty file told apart from one that cannot
// be read, and writes that replace the whole file or fail where no file can be.
#include "tests/support/file-text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/temp-folder.h"

namespace vq::testsupport {
namespace {

class FileText : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.ok()) << folder_.error(); }
  TempFolder folder_{"vq-support-file-text"};
};

TEST_F(FileText, KeepsEveryByte) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  bytes += std::string(200000, '\n') + std::string("\r\n\0end", 6);  // over one read
  const auto path = folder_.Path("bytes.bin");
  ASSERT_TRUE(WriteFile(path, bytes));
  EXPECT_TRUE(ReadFile(path) == bytes);
}

TEST_F(FileText, AnEmptyFileIsNoFailure) {
  ASSERT_TRUE(WriteFile(folder_.Path("empty"), ""));
  EXPECT_EQ(ReadFile(folder_.Path("empty")), std::string());
}

TEST_F(FileText, WhatCannotBeReadGivesNothing) {
  EXPECT_EQ(ReadFile(folder_.Path("missing")), std::nullopt);
  EXPECT_EQ(ReadFile(folder_.path()), std::nullopt);  // a folder opens but does not read
  EXPECT_EQ(ReadFile(""), std::nullopt);
}

TEST_F(FileText, WritingReplacesTheWholeFile) {
  const auto path = folder_.Path("file.txt");
  ASSERT_TRUE(WriteFile(path, "a much longer first text"));
  ASSERT_TRUE(WriteFile(path, "short"));
  EXPECT_EQ(ReadFile(path), "short");
}

TEST_F(FileText, WritingWhereNoFileCanBeFails) {
  EXPECT_FALSE(WriteFile(folder_.Path("missing/file.txt"), "x"));
  EXPECT_FALSE(WriteFile(folder_.path(), "x"));
  EXPECT_FALSE(WriteFile("/dev/full", "x"));  // the write itself fails
}

}  // namespace
}  // namespace vq::testsupport
