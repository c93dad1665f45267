// File URLs: paths, and whole-file reads and writes with their error codes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/cf/cf.h"
#include "tests/support/temp-folder.h"

namespace {

using vq::ScopedCF;

// Runs the CFURL calls against real files in a temporary folder and, in a separate test without
// the fixture, checks how paths are kept or resolved. The fixture's URL() turns a name into a file
// URL below folder_, so it is usable only after SetUp has filled that in. Created CF objects are
// held in ScopedCF, and failing reads and writes are checked by both their Boolean result and the
// error code they store.
class URLFile : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test builds a path from a
    // folder that was not created.
    ASSERT_TRUE(temp_.ok()) << temp_.error();
    folder_ = temp_.str();
  }
  ScopedCF<CFURLRef> URL(const std::string& name) {
    // Only the URL is built here: the file need not exist, and the name may hold slashes, as
    // "no/such/dir.plist" does.
    ScopedCF<CFStringRef> path(
        CFStringCreateWithCString(nullptr, (folder_ + "/" + name).c_str(), kCFStringEncodingUTF8));
    return ScopedCF<CFURLRef>(
        CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, false));
  }
  vq::testsupport::TempFolder temp_{"vq-cf-url"};
  std::string folder_;
};

TEST_F(URLFile, WritesThenReadsTheSameBytes) {
  ScopedCF<CFURLRef> url = URL("prefs.plist");
  // The zero byte and 0xFF would be lost or altered by code that handled the content as a C string
  // or as UTF-8.
  const UInt8 bytes[] = {'<', 'x', '/', '>', 0, 0xFF};
  ScopedCF<CFDataRef> data(CFDataCreate(nullptr, bytes, sizeof bytes));
  // Starts at a value other than 0, so the check below proves that a successful write stores the
  // code.
  SInt32 error = 99;
  ASSERT_TRUE(CFURLWriteDataAndPropertiesToResource(url.get(), data.get(), nullptr, &error));
  EXPECT_EQ(error, 0);
  ScopedCF<CFDataRef> read;
  // A non-null dummy, never dereferenced: it must come back null, which shows that the call writes
  // this result too.
  CFDictionaryRef properties = reinterpret_cast<CFDictionaryRef>(1);
  ASSERT_TRUE(CFURLCreateDataAndPropertiesFromResource(nullptr, url.get(), read.out(), &properties,
                                                       nullptr, &error));
  EXPECT_TRUE(CFEqual(read.get(), data.get()));
  EXPECT_EQ(properties, nullptr);
  // A shorter write replaces the whole content.
  ScopedCF<CFDataRef> shorter(CFDataCreate(nullptr, bytes, 2));
  // Goes from 6 bytes to 2; a write that did not truncate would leave a length of 6.
  ASSERT_TRUE(CFURLWriteDataAndPropertiesToResource(url.get(), shorter.get(), nullptr, nullptr));
  ASSERT_TRUE(CFURLCreateDataAndPropertiesFromResource(nullptr, url.get(), read.out(), nullptr,
                                                       nullptr, nullptr));
  EXPECT_EQ(CFDataGetLength(read.get()), 2);
}

TEST_F(URLFile, MissingFileAndFolderReportErrors) {
  ScopedCF<CFDataRef> read;
  SInt32 error = 0;
  EXPECT_FALSE(CFURLCreateDataAndPropertiesFromResource(nullptr, URL("absent.plist").get(),
                                                        read.out(), nullptr, nullptr, &error));
  EXPECT_EQ(read.get(), nullptr);
  EXPECT_EQ(error, kCFURLResourceNotFoundError);
  const UInt8 byte = 'x';
  ScopedCF<CFDataRef> data(CFDataCreate(nullptr, &byte, 1));
  // The parent folders do not exist and the write must not create them; it reports the same code
  // as reading a missing file.
  EXPECT_FALSE(CFURLWriteDataAndPropertiesToResource(URL("no/such/dir.plist").get(), data.get(),
                                                     nullptr, &error));
  EXPECT_EQ(error, kCFURLResourceNotFoundError);
}

TEST(URLPath, KeepsAbsolutePathsAndResolvesRelativeOnes) {
  ScopedCF<CFURLRef> url(CFURLCreateWithFileSystemPath(
      nullptr, CFSTR("/Library/Preferences/orvane.printers.T4410.plist"), kCFURLPOSIXPathStyle,
      false));
  ScopedCF<CFStringRef> path(CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle));
  EXPECT_TRUE(CFEqual(path.get(), CFSTR("/Library/Preferences/orvane.printers.T4410.plist")));
  EXPECT_FALSE(CFURLHasDirectoryPath(url.get()));

  ScopedCF<CFURLRef> relative(
      CFURLCreateWithFileSystemPath(nullptr, CFSTR("data/"), kCFURLPOSIXPathStyle, true));
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  UInt8 buffer[4096];
  // Passing true resolves the relative URL against the current folder. The expected text has no
  // trailing slash although "data/" was given.
  ASSERT_TRUE(CFURLGetFileSystemRepresentation(relative.get(), true, buffer, sizeof buffer));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), std::string(cwd) + "/data");
  // Three bytes cannot hold the path, and the call must fail instead of returning a shortened one.
  EXPECT_FALSE(CFURLGetFileSystemRepresentation(relative.get(), true, buffer, 3));
  ScopedCF<CFURLRef> child(
      CFURLCreateCopyAppendingPathComponent(nullptr, relative.get(), CFSTR("x.plist"), false));
  ScopedCF<CFStringRef> child_path(CFURLCopyFileSystemPath(child.get(), kCFURLPOSIXPathStyle));
  // The leading slash in the suffix shows that the child was resolved too; the part before it
  // depends on where the test runs.
  EXPECT_TRUE(CFStringHasSuffix(child_path.get(), CFSTR("/data/x.plist")));
}

}  // namespace
