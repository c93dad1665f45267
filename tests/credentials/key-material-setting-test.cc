// Tests of the key-material setting: the environment variable and the Security plug-in's
// Resources folder, the built-in default when no file exists, and refusal of a malformed file,
// under which no envelope is made or read.
#include "credentials/key-material-setting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "credentials/envelope-text.h"
#include "credentials/envelope.h"
#include "tests/support/temp-folder.h"

namespace {

// Checks which key material VQKeyMaterialConfigure puts in force and what that does to the
// envelope functions. The file named by the environment variable is tried first, then the one in
// the Resources folder passed in, then the built-in material; an absent file passes the choice on,
// while a malformed one ends it with a refusal. The setting is shared by the whole process, so a
// change to the variable or folder counts only after the next configure call, and the fixture
// class puts both back after a test.
const std::string kFixture = std::string(VQ_CREDENTIALS_TEST_DATA) + "/key-material-valid.plist";

class CredentialsKeyMaterialSetting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.ok()) << temp_.error();
    folder_ = temp_.path();
    // The variable may be set in the environment the tests are started from, and would then decide
    // the result.
    unsetenv(kVQKeyMaterialVariable);
  }
  void TearDown() override {
    // The variable has to go first, since configuring with it still set would load its file again
    // and carry it into the next test.
    unsetenv(kVQKeyMaterialVariable);
    VQKeyMaterialConfigure(nullptr);
  }

  // Puts a key-material file with the given text into the Resources folder; returns its path.
  std::string PutResource(const std::string& text) {
    const std::filesystem::path path = folder_ / kVQKeyMaterialFileName;
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before the path is returned.
    std::ofstream(path) << text;
    return path.string();
  }
  void PutFixtureResource() {
    std::filesystem::copy_file(kFixture, folder_ / kVQKeyMaterialFileName);
  }

  static std::string Envelope(const char* password) {
    char text[kVQEnvelopeTextSize];
    if (VQMakeEnvelopeText(reinterpret_cast<const uint8_t*>(password),
                           static_cast<uint32_t>(std::strlen(password)), 29, 0, text) < 0) {
      // The angle brackets keep this apart from a real envelope, which is made of hex digits.
      return "<refused>";
    }
    return text;
  }

  vq::testsupport::TempFolder temp_{"vq-resources"};
  std::filesystem::path folder_;
};

TEST_F(CredentialsKeyMaterialSetting, WithoutAFileTheBuiltInMaterialIsInForce) {
  EXPECT_EQ(VQKeyMaterialConfigure(folder_.c_str()), kVQKeyMaterialBuiltIn);
  EXPECT_EQ(VQKeyMaterialInForce(), &VQBuiltInKeyMaterial());
  setenv(kVQKeyMaterialVariable, (folder_ / "absent.plist").c_str(), 1);
  EXPECT_EQ(VQKeyMaterialConfigure(nullptr), kVQKeyMaterialBuiltIn);
  std::string description = "stale";
  EXPECT_EQ(VQKeyMaterialCurrentSource(&description), kVQKeyMaterialBuiltIn);
  EXPECT_EQ(description, "");
}

TEST_F(CredentialsKeyMaterialSetting, EnvironmentVariableNamesTheFile) {
  // Has to be made before the configure call below, as the later comparison shows that the file's
  // material really changes the envelope.
  const std::string built_in = Envelope("secret");
  setenv(kVQKeyMaterialVariable, kFixture.c_str(), 1);
  EXPECT_EQ(VQKeyMaterialConfigure(nullptr), kVQKeyMaterialFile);
  std::string description;
  EXPECT_EQ(VQKeyMaterialCurrentSource(&description), kVQKeyMaterialFile);
  EXPECT_EQ(description, kFixture);
  const VQKeyMaterial* material = VQKeyMaterialInForce();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(std::memcmp(material->default_key_word, "46CqBJmxYm47AW6zWF53", 20), 0);
  // Compares addresses: the key is handed out as a pointer into the material in force, here its
  // row 55, not as a copy.
  EXPECT_EQ(GetAesKey(29, 0), material->rows[55].material);

  const std::string from_file = Envelope("secret");
  // The 6 password bytes are filled up to one block of 16, and each byte takes two hex digits.
  EXPECT_EQ(from_file.size(), 32u);
  EXPECT_NE(from_file, built_in);
  uint8_t password[kVQEnvelopePasswordSize];
  EXPECT_EQ(VQReadEnvelopeText(from_file.c_str(), 32, 29, 0, password), 6);
  EXPECT_STREQ(reinterpret_cast<const char*>(password), "secret");
}

TEST_F(CredentialsKeyMaterialSetting, ResourcesFileIsUsedWhenTheVariableNamesNoFile) {
  PutFixtureResource();
  EXPECT_EQ(VQKeyMaterialConfigure(folder_.c_str()), kVQKeyMaterialFile);
  // Now the variable is set but its file is absent, which must lead to the Resources file just as
  // an unset variable does.
  setenv(kVQKeyMaterialVariable, (folder_ / "absent.plist").c_str(), 1);
  EXPECT_EQ(VQKeyMaterialConfigure(folder_.c_str()), kVQKeyMaterialFile);
  std::string description;
  VQKeyMaterialCurrentSource(&description);
  EXPECT_EQ(description, (folder_ / kVQKeyMaterialFileName).string());
}

TEST_F(CredentialsKeyMaterialSetting, MalformedFileRefusesEveryEnvelope) {
  const std::string path = PutResource("<plist version=\"1.0\"><dict><key>FormatVersion</key>");
  EXPECT_EQ(VQKeyMaterialConfigure(folder_.c_str()), kVQKeyMaterialRefused);
  std::string description;
  EXPECT_EQ(VQKeyMaterialCurrentSource(&description), kVQKeyMaterialRefused);
  EXPECT_NE(description.find(path), std::string::npos) << description;
  EXPECT_NE(description.find("refused"), std::string::npos) << description;
  // It says what follows from the refusal: passwords get no envelope, rather than going out
  // in clear.
  EXPECT_NE(description.find("no password envelope is made or read"), std::string::npos)
      << description;
  EXPECT_EQ(description.find("not encrypted"), std::string::npos) << description;
  // Null and not the built-in material: a broken file must not quietly lead to envelopes under
  // another key.
  EXPECT_EQ(VQKeyMaterialInForce(), nullptr);
  EXPECT_EQ(GetAesKey(29, 0), nullptr);

  uint8_t data[32] = {'p', 'w'};
  // An arbitrary value that a refused call must leave in place, like the data.
  uint32_t length = 5;
  EXPECT_EQ(AesEncryption(data, 2, 0, VQBuiltInKeyMaterial().default_key_word, &length, 29, 0),
            kVQEnvelopeNoKeyMaterial);
  EXPECT_EQ(data[0], 'p');
  EXPECT_EQ(data[2], 0) << "no fill added";
  EXPECT_EQ(length, 5u);
  EXPECT_EQ(AesDecryption(data, 16, VQBuiltInKeyMaterial().default_key_word, &length, 29, 0),
            kVQEnvelopeNoKeyMaterial);
  EXPECT_EQ(Envelope("secret"), "<refused>");
  uint8_t password[kVQEnvelopePasswordSize] = {'x'};
  // The text has the right form, 32 digits for one block, so the refusal comes from the lack of
  // material. Unlike AesEncryption, this call empties its output.
  EXPECT_EQ(VQReadEnvelopeText("00112233445566778899AABBCCDDEEFF", 32, 29, 0, password), -1);
  EXPECT_EQ(password[0], 0);
}

TEST_F(CredentialsKeyMaterialSetting, VariableFileDecidesBeforeTheResourcesFile) {
  PutFixtureResource();
  const std::filesystem::path broken = folder_ / "broken.plist";
  std::ofstream(broken) << "not xml";
  setenv(kVQKeyMaterialVariable, broken.c_str(), 1);
  // The valid file in Resources must not stand in for the broken one.
  EXPECT_EQ(VQKeyMaterialConfigure(folder_.c_str()), kVQKeyMaterialRefused);
}

TEST_F(CredentialsKeyMaterialSetting, MaterialHandedOutStaysValidAfterReconfiguring) {
  setenv(kVQKeyMaterialVariable, kFixture.c_str(), 1);
  ASSERT_EQ(VQKeyMaterialConfigure(nullptr), kVQKeyMaterialFile);
  const uint8_t* row = GetAesKey(1, 0);
  const uint8_t first_byte = row[0];
  // Replaces the material twice, by a fresh load of the same file and then by the built-in one.
  // Callers hold bare pointers into it, so an earlier load may be neither freed nor overwritten.
  ASSERT_EQ(VQKeyMaterialConfigure(nullptr), kVQKeyMaterialFile);
  unsetenv(kVQKeyMaterialVariable);
  ASSERT_EQ(VQKeyMaterialConfigure(nullptr), kVQKeyMaterialBuiltIn);
  EXPECT_EQ(row[0], first_byte);  // still readable memory
}

}  // namespace
