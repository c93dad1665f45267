// Tests of the CoreFoundation-string wrappers: the hex codec's 255-byte and 255-character limits,
// UTF-8 checks and round trips, envelopes of strings, and key material from a plug-in bundle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "credentials/cf-envelope.h"
#include "credentials/cf-hex-codec.h"
#include "platform/cf/cf-url.h"
#include "platform/cf/scoped-cf.h"
#include "tests/support/temp-folder.h"

namespace {

using vq::ScopedCF;

ScopedCF<CFStringRef> Make(const std::string& utf8) {
  // The scoped temporary lives to the end of the caller's full expression, so the pointer from
  // Make(...).get() stays valid during the wrapper call.
  return ScopedCF<CFStringRef>(
      CFStringCreateWithCString(nullptr, utf8.c_str(), kCFStringEncodingUTF8));
}

// The text of a wrapper's result, or "<nothing>"; releases the result.
std::string Take(CFStringRef result) {
  if (result == nullptr) return "<nothing>";
  ScopedCF<CFStringRef> owned(result);
  std::string text(4096, '\0');
  EXPECT_TRUE(CFStringGetCString(result, text.data(), 4096, kCFStringEncodingUTF8));
  // The buffer is cut at the terminator; without this the result would keep its 4096 characters
  // and match no expected text.
  text.resize(std::strlen(text.c_str()));
  return text;
}

std::string Encode(const std::string& utf8) {
  return Take(VQCFStringEncode(Make(utf8).get()));
}
std::string Decode(const std::string& hex) {
  return Take(VQCFStringDecode(Make(hex).get()));
}

TEST(CredentialsCFHex, EncodesUtf8BytesAsUpperCaseHex) {
  // U+00E9 takes two bytes in UTF-8, C3 and A9, so one character becomes four digits.
  EXPECT_EQ(Encode("\xC3\xA9"), "C3A9");
  EXPECT_EQ(Encode(""), "");
  EXPECT_EQ(Decode("C3A9"), "\xC3\xA9");
  EXPECT_EQ(Decode("616263"), "abc");
  // A null string gives null, which differs from the empty string that encodes to an empty result.
  EXPECT_EQ(Take(VQCFStringEncode(nullptr)), "<nothing>");
  EXPECT_EQ(Take(VQCFStringDecode(nullptr)), "<nothing>");
}

TEST(CredentialsCFHex, EncodingStopsAt255Utf8Bytes) {
  // 85 three-byte characters are 255 bytes; one more ASCII letter makes 256.
  std::string text;
  for (int i = 0; i < 85; ++i) text += "\xE6\x97\xA5";
  // 255 bytes at two digits each make 510 characters; the limit counts the UTF-8 bytes that go in,
  // not the characters or digits.
  EXPECT_EQ(Encode(text).size(), 510u);
  EXPECT_EQ(Encode(text + "a"), "<nothing>");
}

TEST(CredentialsCFHex, DecodingStopsAt255Characters) {
  // 254 digits are 127 pairs of "44", and 0x44 is the letter D.
  EXPECT_EQ(Decode(std::string(254, '4')), std::string(127, 'D'));
  EXPECT_EQ(Decode(std::string(256, '4')), "<nothing>");
  // 255 digits: the last pairs with the terminator, 16 * 4 - 48 = 0x10, a valid byte.
  EXPECT_EQ(Decode(std::string(255, '4')).size(), 128u);
}

TEST(CredentialsCFHex, BytesThatAreNotUtf8GiveNothing) {
  EXPECT_EQ(Decode("FF"), "<nothing>");
  // C3 opens a two-byte UTF-8 sequence, and here its second byte is absent; FF above occurs in no
  // UTF-8 text.
  EXPECT_EQ(Decode("C3"), "<nothing>");
  EXPECT_EQ(Decode("\xC3\xA9"), "<nothing>") << "hex text must be ASCII";
  EXPECT_EQ(Decode("41004200"), "A") << "bytes count up to the first zero byte";
}

TEST(CredentialsCFHex, RoundTripsUpTo127BytesOnly) {
  // The encoder's limit is 255 bytes but the decoder's is 255 digits, so the round trip ends
  // sooner: 127 bytes make 254 digits and come back, while 128 bytes make 256 digits, which encode
  // but are not decoded.
  for (size_t size : {1, 64, 127}) {
    const std::string text(size, 'n');
    EXPECT_EQ(Decode(Encode(text)), text) << size;
  }
  const std::string long_name(128, 'n');
  EXPECT_EQ(Encode(long_name).size(), 256u);
  EXPECT_EQ(Decode(Encode(long_name)), "<nothing>");
}

std::string Seal(const std::string& password, int32_t first, int32_t second) {
  return Take(VQCFStringEncodeWithEncrypt(Make(password).get(), first, second));
}
std::string Open(const std::string& envelope, int32_t first, int32_t second) {
  return Take(VQCFStringDecodeWithDecrypt(Make(envelope).get(), first, second));
}

TEST(CredentialsCFEnvelope, MakesAndReadsEnvelopes) {
  // An empty password still gets a whole block of fill: 16 bytes, or 32 hex digits.
  EXPECT_EQ(Seal("", 29, 0).size(), 32u);
  EXPECT_EQ(Open(Seal("", 29, 0), 29, 0), "");
  EXPECT_EQ(Open("", 29, 0), "");
  const std::string password = "p\xC3\xA4ss-W0rd";
  const std::string envelope = Seal(password, 29, 0);
  // The two-byte letter makes this password 10 bytes long, which fits in one block with its fill.
  EXPECT_EQ(envelope.size(), 32u);
  EXPECT_EQ(envelope.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(Open(envelope, 29, 0), password);
  // 64 bytes are four whole blocks, and the fill adds a fifth: 80 bytes, 160 digits.
  EXPECT_EQ(Seal(std::string(64, 'x'), 29, 0).size(), 160u);
  EXPECT_EQ(Open(Seal("abc+def", 29, 0), 29, 0), "abc");
  // -1 is taken as 0xFFFFFFFF, which only the end row has: the end-row fallback.
  EXPECT_EQ(Seal(password, -1, 0), Seal(password, 40, 0));
}

TEST(CredentialsCFEnvelope, LimitsOfTheWrapperBuffers) {
  // 111 bytes are filled to 112 and make 224 digits, the longest size that can be read back, as
  // the next size up is 256.
  EXPECT_EQ(Open(Seal(std::string(111, 'x'), 29, 0), 29, 0), std::string(111, 'x'));
  EXPECT_EQ(Seal(std::string(127, 'x'), 29, 0).size(), 256u);
  // 127 bytes fill 128 exactly and make 256 digits: the envelope is made, but reading takes at
  // most 255 characters.
  EXPECT_EQ(Open(Seal(std::string(127, 'x'), 29, 0), 29, 0), "<nothing>");
  // 128 bytes would be filled to 144 and need 288 digits, more than the envelope buffer holds.
  EXPECT_EQ(Seal(std::string(128, 'x'), 29, 0), "<nothing>");
  EXPECT_EQ(Seal(std::string(255, 'x'), 29, 0), "<nothing>");
  EXPECT_EQ(Seal(std::string(256, 'x'), 29, 0), "<nothing>");
  EXPECT_EQ(Open("\xC3\xA9", 29, 0), "<nothing>") << "envelopes are ASCII";
  EXPECT_EQ(Take(VQCFStringEncodeWithEncrypt(nullptr, 29, 0)), "<nothing>");
  EXPECT_EQ(Take(VQCFStringDecodeWithDecrypt(nullptr, 29, 0)), "<nothing>");
}

// A plug-in bundle whose Resources hold a key-material file puts that file in force.
TEST(CredentialsCFEnvelope, KeyMaterialFromTheBundleResources) {
  // Cleared so that a value inherited from the environment has no part in the outcome.
  unsetenv(kVQKeyMaterialVariable);
  const vq::testsupport::TempFolder folder("vq-credentials-test");
  ASSERT_TRUE(folder.ok()) << folder.error();
  const std::filesystem::path bundle = folder.Path("KeyTest.plugin");
  // The folders must come first, because an output stream creates a file but not its parent
  // folders.
  std::filesystem::create_directories(bundle / "Contents/Resources");
  // The stream is a temporary, closed at the end of this statement, so the property list is
  // complete on disk before the bundle is opened.
  std::ofstream(bundle / "Contents/Info.plist")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         "<key>CFBundleIdentifier</key><string>orvane.test.credentials</string></dict></plist>\n";
  std::filesystem::copy_file(std::string(VQ_CREDENTIALS_TEST_DATA) + "/key-material-valid.plist",
                             bundle / "Contents/Resources" / kVQKeyMaterialFileName,
                             std::filesystem::copy_options::overwrite_existing);
  // Taken before the bundle is configured, as the reference for both comparisons below.
  const std::string built_in = Seal("secret", 29, 0);

  const std::string path = bundle.string();
  const ScopedCF<CFURLRef> url(
      CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.c_str()),
                                              static_cast<CFIndex>(path.size()), true));
  const ScopedCF<CFBundleRef> plugin(CFBundleCreate(nullptr, url.get()));
  ASSERT_TRUE(plugin);
  EXPECT_EQ(VQKeyMaterialConfigureForBundle(plugin.get()), kVQKeyMaterialFile);
  const std::string from_file = Seal("secret", 29, 0);
  EXPECT_NE(from_file, built_in);
  EXPECT_EQ(Open(from_file, 29, 0), "secret");

  // A null bundle brings the built-in material back. Seal and Open take no material argument, so
  // the choice outlives this test and would change the envelopes of later ones if it were not
  // reset.
  EXPECT_EQ(VQKeyMaterialConfigureForBundle(nullptr), kVQKeyMaterialBuiltIn);
  EXPECT_EQ(Seal("secret", 29, 0), built_in);
}

}  // namespace
