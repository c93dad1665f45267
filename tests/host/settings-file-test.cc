// Saved settings: string entries survive a save and a load; other entries, unreadable files
// and documents that hold no dictionary are handled without touching the ticket's entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/cf-text.h"
#include "host/core/settings-file.h"
#include "platform/cf/cf.h"
#include "tests/support/file-text.h"
#include "tests/support/temp-folder.h"

namespace vq::host {
namespace {

// The CFType callbacks make the dictionary retain its entries and compare keys by content, so a
// key made later from the same text finds its entry. A capacity of 0 sets no limit.
ScopedCF<CFMutableDictionaryRef> NewDict() {
  return ScopedCF<CFMutableDictionaryRef>(CFDictionaryCreateMutable(
      kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

// CFDictionaryGetValue returns a borrowed reference, so nothing is released here. The cast does
// not check the type, so this is for string entries only. The marker keeps a missing key apart
// from an empty string.
std::string ValueOf(CFDictionaryRef dict, const char* key) {
  const auto value = static_cast<CFStringRef>(CFDictionaryGetValue(dict, MakeString(key).get()));
  return value ? Utf8(value) : std::string("<absent>");
}

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running without a folder.
    ASSERT_TRUE(folder_.ok()) << folder_.error();
    dir_ = folder_.str();
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir_ + "/" + name;
    // EXPECT, because the ASSERT macros return without a value and cannot stand in a function that
    // returns a string.
    EXPECT_TRUE(testsupport::WriteFile(path, text)) << path;
    return path;
  }
  testsupport::TempFolder folder_{"vqsettings-test"};
  std::string dir_;
};

TEST_F(SettingsFile, StringEntriesRoundTrip) {
  auto saved = NewDict();
  CFDictionarySetValue(saved.get(), CFSTR("MediaType"), CFSTR("Coated"));
  CFDictionarySetValue(saved.get(), CFSTR("Staple"),
                       MakeString("Zwei Heftklammern \xC3\xBC").get());
  std::string error;
  const std::string path = dir_ + "/preset.plist";
  ASSERT_TRUE(SaveSettings(path, saved.get(), &error)) << error;
  auto loaded = NewDict();
  // An entry present before the load, to show that loading merges into the dictionary: two entries
  // from the file and this one make the 3 counted below.
  CFDictionarySetValue(loaded.get(), CFSTR("Offset"), CFSTR("True"));
  ASSERT_TRUE(LoadSettings(path, loaded.get(), &error)) << error;
  EXPECT_EQ(CFDictionaryGetCount(loaded.get()), 3);
  EXPECT_EQ(ValueOf(loaded.get(), "MediaType"), "Coated");
  EXPECT_EQ(ValueOf(loaded.get(), "Staple"), "Zwei Heftklammern \xC3\xBC");
  EXPECT_EQ(ValueOf(loaded.get(), "Offset"), "True");
}

TEST_F(SettingsFile, OnlyStringEntriesAreTaken) {
  // One string, one integer and one nested dictionary. Just the string is taken, and the string
  // inside Nested is not lifted to the top level, so the count is 1.
  const std::string path =
      Write("mixed.plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            "<key>MediaType</key><string>Labels</string>"
            "<key>Copies</key><integer>3</integer>"
            "<key>Nested</key><dict><key>a</key><string>b</string></dict>"
            "</dict></plist>\n");
  auto loaded = NewDict();
  std::string error;
  ASSERT_TRUE(LoadSettings(path, loaded.get(), &error)) << error;
  EXPECT_EQ(CFDictionaryGetCount(loaded.get()), 1);
  EXPECT_EQ(ValueOf(loaded.get(), "MediaType"), "Labels");
}

TEST_F(SettingsFile, UnusableFilesAreReported) {
  // Three ways to fail: no file at all, a well-formed list whose root is an array, and XML that
  // breaks off inside the dictionary.
  const std::vector<std::string> paths = {
      dir_ + "/missing.plist",
      Write("array.plist", "<plist version=\"1.0\"><array><string>x</string></array></plist>"),
      Write("broken.plist", "<plist version=\"1.0\"><dict><key>a</key>"),
  };
  for (const std::string& path : paths) {
    auto loaded = NewDict();
    std::string error;
    EXPECT_FALSE(LoadSettings(path, loaded.get(), &error)) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // A failed load must leave the caller's dictionary as it was, here empty.
    EXPECT_EQ(CFDictionaryGetCount(loaded.get()), 0);
  }
  std::string error;
  // Saving does not create missing folders; it fails, and the message names the path.
  EXPECT_FALSE(SaveSettings(dir_ + "/no/such/folder/x.plist", NewDict().get(), &error));
  EXPECT_NE(error.find("no/such/folder"), std::string::npos);
}

}  // namespace
}  // namespace vq::host
