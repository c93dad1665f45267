// Tests of reading a key-material file: the valid fixture, a table of malformed variants made
// from it (each refused with its reason, leaving the material untouched) and a missing file.
#include "credentials/key-material-file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "tests/credentials/test-bytes.h"
#include "tests/support/file-text.h"
#include "tests/support/temp-folder.h"

namespace {

using vq::credentials::testing::ToHex;

// Drives VQReadKeyMaterialFile with files on disk and checks its result code, the message and the
// caller's VQKeyMaterial. The malformed cases take the text of the valid fixture, change one place
// in it and write it out through TemporaryFile, so each depends on the exact spelling and layout
// of the fixture. Other tests give the reader paths that are not plain files, or a file at the
// size limit. Something that exists but can't be used counts as malformed; the missing result is
// for a path where nothing is found.
const std::string kFixture = std::string(VQ_CREDENTIALS_TEST_DATA) + "/key-material-valid.plist";

// A key-material file of the given text in a temporary folder of its own, removed with the
// object.
class TemporaryFile {
 public:
  // The checks here are EXPECT because the ASSERT macros return from the enclosing function, which
  // a constructor doesn't allow. After a failure the test therefore goes on with a file that may
  // not exist.
  explicit TemporaryFile(const std::string& text) {
    EXPECT_TRUE(folder_.ok()) << folder_.error();
    path_ = folder_.Path("KeyMaterial.plist").string();
    EXPECT_TRUE(vq::testsupport::WriteFile(path_, text)) << path_;
  }
  const std::string& path() const { return path_; }

 private:
  vq::testsupport::TempFolder folder_{"vq-key-material"};
  std::string path_;
};

TEST(CredentialsKeyMaterialFile, ReadsTheValidFixture) {
  VQKeyMaterial material{};
  // Starts non-empty so that the check for "" shows that a successful read clears an old message.
  std::string message = "stale";
  ASSERT_EQ(VQReadKeyMaterialFile(kFixture.c_str(), &material, &message), kVQKeyMaterialFileRead)
      << message;
  EXPECT_EQ(message, "");
  // The word is compared as exactly 20 bytes, without relying on a terminator after it.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(material.default_key_word), 20),
            "46CqBJmxYm47AW6zWF53");
  // An ordering holds each of 0 to 19 once; the malformed table breaks this rule with a repeated
  // 10 and with a 20.
  const uint32_t order[20] = {11, 10, 8, 9, 7, 4, 19, 16, 14, 6, 15, 12, 0, 13, 17, 2, 18, 5, 3, 1};
  EXPECT_EQ(std::memcmp(material.order, order, sizeof order), 0);
  // These 20 bytes are the Base64 text 8dXjmEOx1medBeP8ePcNBQ1Ptk0= that the malformed cases below
  // look for, so those cases edit row 0.
  EXPECT_EQ(ToHex(material.rows[0].material, 20), "f1d5e39843b1d6679d05e3fc78f70d050d4fb64d");
  EXPECT_EQ(ToHex(material.rows[55].material, 20), "b3dfd323aaec056919527564f63d77dfe9c210ef");
  EXPECT_EQ(ToHex(material.rows[61].material, 20), "530eb6de6e85184e313a3214370488b62dbf4725");
  // Row 61 is the last of the 62 rows and carries the end selector.
  EXPECT_EQ(material.rows[61].first, kVQEndSelector);
}

TEST(CredentialsKeyMaterialFile, MissingFileIsReportedAsMissing) {
  VQKeyMaterial material{};
  // 42 can't occur in a valid order, so finding it afterwards shows that the reader left the
  // material alone.
  material.order[0] = 42;
  std::string message;
  EXPECT_EQ(VQReadKeyMaterialFile("/nonexistent/vq/KeyMaterial.plist", &material, &message),
            kVQKeyMaterialFileMissing);
  EXPECT_EQ(material.order[0], 42u);
}

struct Malformation {
  // Becomes the suffix of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  const char* find;     // first occurrence in the fixture is replaced ...
  const char* replace;  // ... by this
  const char* reason;   // expected part of the message
};

class CredentialsKeyMaterialMalformed : public ::testing::TestWithParam<Malformation> {};

TEST_P(CredentialsKeyMaterialMalformed, IsRefusedWithItsReasonAndNothingTaken) {
  const Malformation& m = GetParam();
  // An unreadable fixture becomes empty text, and the search below then stops the test instead of
  // letting it pass on an empty file.
  std::string text = vq::testsupport::ReadFile(kFixture).value_or("");
  const size_t at = text.find(m.find);
  ASSERT_NE(at, std::string::npos) << m.find;
  text.replace(at, std::strlen(m.find), m.replace);
  TemporaryFile file(text);

  // Starts from a copy of the built-in material rather than zeros, so that a partly filled or
  // cleared struct would differ in the comparison at the end.
  VQKeyMaterial material = VQBuiltInKeyMaterial();
  std::string message;
  EXPECT_EQ(VQReadKeyMaterialFile(file.path().c_str(), &material, &message),
            kVQKeyMaterialFileMalformed);
  EXPECT_NE(message.find(m.reason), std::string::npos) << message;
  EXPECT_NE(message.find(file.path()), std::string::npos) << "message names the file";
  EXPECT_EQ(std::memcmp(&material, &VQBuiltInKeyMaterial(), sizeof material), 0)
      << "nothing of a refused file is taken";
}

// Since the first occurrence is replaced, <integer>1</integer> has to be the format version and
// <integer>11</integer> the first entry of KeyOrder. Turning that 11 into 10 repeats the second
// entry, and removing it leaves 19. NonAsciiKeyWord swaps two characters for the two bytes C3 A9,
// so the word still has 20 bytes and its content is what is wrong. ShortMaterial stays valid
// Base64 but ends in tg==, which gives 19 bytes instead of 20. A change to the fixture's spacing
// can make a search text vanish, which fails the test.
INSTANTIATE_TEST_SUITE_P(
    Table, CredentialsKeyMaterialMalformed,
    ::testing::Values(
        Malformation{"Truncated", "</plist>", "", "not well-formed XML"},
        Malformation{"Version2", "<integer>1</integer>", "<integer>2</integer>",
                     "FormatVersion 2 is not supported"},
        Malformation{"MissingKeyWord",
                     "<key>DefaultKeyWord</key>\n  <string>46CqBJmxYm47AW6zWF53</string>", "",
                     "key \"DefaultKeyWord\" is missing"},
        Malformation{"ShortKeyWord", "46CqBJmxYm47AW6zWF53", "46CqBJmxYm47AW6zWF5",
                     "DefaultKeyWord must be 20 characters long"},
        Malformation{"NonAsciiKeyWord", "46CqBJmxYm47AW6zWF53", "46CqBJmxYm47AW6zWF\xC3\xA9",
                     "printable ASCII"},
        Malformation{"OrderNotAPermutation", "<integer>11</integer>", "<integer>10</integer>",
                     "KeyOrder is not an ordering"},
        Malformation{"OrderOutOfRange", "<integer>11</integer>", "<integer>20</integer>",
                     "KeyOrder is not an ordering"},
        Malformation{"OrderTooShort", "    <integer>11</integer>\n", "",
                     "KeyOrder must hold 20 integers"},
        Malformation{"NegativeSelector", "<key>First</key><integer>1</integer>",
                     "<key>First</key><integer>-1</integer>", "is not a whole number"},
        Malformation{"WrongSelectors", "<key>Second</key><integer>0</integer>",
                     "<key>Second</key><integer>3</integer>", "must have the selectors (1, 0)"},
        Malformation{"ShortMaterial", "8dXjmEOx1medBeP8ePcNBQ1Ptk0=",
                     "8dXjmEOx1medBeP8ePcNBQ1Ptg==", "Material must be 20 bytes long"},
        Malformation{"BadPadding", "8dXjmEOx1medBeP8ePcNBQ1Ptk0=", "8dXjmEOx1medBeP8ePcNBQ1Ptk0",
                     "Material must be <data> in Base64"},
        Malformation{"BadBase64", "<data>8dXjmEOx1med", "<data>8dXj@EOx1med",
                     "Material must be <data> in Base64"},
        Malformation{"MaterialAsString", "<data>8dXjmEOx1medBeP8ePcNBQ1Ptk0=</data>",
                     "<string>8dXjmEOx1medBeP8ePcNBQ1Ptk0=</string>",
                     "Material must be <data> in Base64"},
        Malformation{"RowMissing",
                     "<dict><key>First</key><integer>1</integer><key>Second</key><integer>0</"
                     "integer><key>Material</key><data>8dXjmEOx1medBeP8ePcNBQ1Ptk0=</data></dict>",
                     "", "KeyRows must hold 62 rows"},
        Malformation{"UnknownKey", "<key>FormatVersion</key>", "<key>FormatVersoin</key>",
                     "unknown key \"FormatVersoin\""},
        Malformation{"KeyTwice", "<key>KeyOrder</key>",
                     "<key>FormatVersion</key><integer>1</integer><key>KeyOrder</key>",
                     "key \"FormatVersion\" twice"},
        Malformation{"TextInDict", "<key>KeyOrder</key>", "stray<key>KeyOrder</key>",
                     "holds text outside its elements"}),
    [](const auto& variant) { return std::string(variant.param.name); });

TEST(CredentialsKeyMaterialFile, RootMustBeAPlistWithOneDict) {
  // The rows go wrong at successive levels: no <plist> at the root, a child that isn't a <dict>,
  // one <dict> too many, and no XML at all. The last shows that an existing empty file is
  // malformed, not missing.
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {{"<?xml version=\"1.0\"?><dict/>", "not a property list"},
               {"<plist version=\"1.0\"><array/></plist>", "<plist> must hold one <dict>"},
               {"<plist version=\"1.0\"><dict/><dict/></plist>", "<plist> must hold one <dict>"},
               {"", "not well-formed XML"}};
  for (const auto& c : cases) {
    TemporaryFile file(c.text);
    VQKeyMaterial material{};
    std::string message;
    EXPECT_EQ(VQReadKeyMaterialFile(file.path().c_str(), &material, &message),
              kVQKeyMaterialFileMalformed);
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  }
}

TEST(CredentialsKeyMaterialFile, AFolderIsRefused) {
  VQKeyMaterial material{};
  std::string message;
  const std::string folder = std::filesystem::temp_directory_path().string();
  EXPECT_EQ(VQReadKeyMaterialFile(folder.c_str(), &material, &message),
            kVQKeyMaterialFileMalformed);
  EXPECT_NE(message.find("not a regular file"), std::string::npos) << message;
}

TEST(CredentialsKeyMaterialFile, AFifoIsRefusedWithoutWaitingForAWriter) {
  // Opening a FIFO for reading waits for a writer unless the open does not block; the reader
  // must neither wait nor take it.
  const vq::testsupport::TempFolder folder("vq-key-material");
  ASSERT_TRUE(folder.ok()) << folder.error();
  const std::filesystem::path fifo = folder.Path("fifo.plist");
  // Mode 0600 lets the owner open it, so permissions are not what refuses it. A reader that waited
  // would hang this test rather than fail it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  VQKeyMaterial material{};
  std::string message;
  EXPECT_EQ(VQReadKeyMaterialFile(fifo.c_str(), &material, &message), kVQKeyMaterialFileMalformed);
  EXPECT_NE(message.find("not a regular file"), std::string::npos) << message;
}

TEST(CredentialsKeyMaterialFile, SizeLimitIs64KiB) {
  // The valid fixture padded with a comment to the limit, and one byte past it.
  const std::string fixture = vq::testsupport::ReadFile(kFixture).value_or("");
  // The 8 is the comment's own characters: 4 to open, 3 to close and the newline. Without this
  // check the unsigned subtraction below could wrap round to a huge count.
  ASSERT_LT(fixture.size() + 8, kVQKeyMaterialFileMaxSize);
  // The limit itself is still accepted: 65536 bytes are read and 65537 are refused.
  for (const size_t size : {kVQKeyMaterialFileMaxSize, kVQKeyMaterialFileMaxSize + 1}) {
    // A fixture of 10000 bytes would get 65536 - 10000 - 8 = 55528 spaces. XML allows a comment
    // after the root element, so the longer file is refused for its size and not for its content.
    const std::string comment = "<!--" + std::string(size - fixture.size() - 8, ' ') + "-->" + "\n";
    const TemporaryFile file(fixture + comment);
    ASSERT_EQ(std::filesystem::file_size(file.path()), size);
    VQKeyMaterial material{};
    std::string message;
    const VQKeyMaterialFileResult result =
        VQReadKeyMaterialFile(file.path().c_str(), &material, &message);
    if (size <= kVQKeyMaterialFileMaxSize) {
      EXPECT_EQ(result, kVQKeyMaterialFileRead) << message;
    } else {
      EXPECT_EQ(result, kVQKeyMaterialFileMalformed);
      EXPECT_NE(message.find("larger than 65536 bytes"), std::string::npos) << message;
    }
  }
}

TEST(CredentialsKeyMaterialFile, ALinkToAValidFileIsRead) {
  // The file is opened once through the path as given, links included.
  const vq::testsupport::TempFolder folder("vq-key-material");
  ASSERT_TRUE(folder.ok()) << folder.error();
  const std::filesystem::path link = folder.Path("link.plist");
  // A relative link target is resolved from the link's own folder, so the fixture's path has to be
  // absolute for this to work.
  std::filesystem::create_symlink(kFixture, link);
  VQKeyMaterial material{};
  std::string message;
  EXPECT_EQ(VQReadKeyMaterialFile(link.c_str(), &material, &message), kVQKeyMaterialFileRead)
      << message;
}

}  // namespace
