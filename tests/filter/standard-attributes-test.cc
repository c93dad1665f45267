// Tests of the standard job attributes taken as the Security pane's settings: the options they
// become, the pane's own options winning, every refused value, and the PIN's envelope opened with
// OpenSSL under the built-in key material.
#include "filter/standard-attributes.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "credentials/key-material.h"
#include "filter/pjl-header.h"

namespace {

using vqfilter::ApplyStandardAttributes;
using vqfilter::HeaderOptions;

// Runs text through cupsParseOptions, so quotes and backslashes in a case follow libcups's rules,
// then adds each pair in the parser's order. The parsed array is freed before the return, so the
// result depends on Add keeping its own copies of names and values.
HeaderOptions Parse(const std::string& text) {
  HeaderOptions options;
  cups_option_t* parsed = nullptr;
  const int count = cupsParseOptions(text.c_str(), 0, &parsed);
  for (int i = 0; i < count; ++i) options.Add(parsed[i].name, parsed[i].value);
  cupsFreeOptions(count, parsed);
  return options;
}

// Lets a case look options up by name whatever their order. A name that occurs twice keeps its
// last value, because the assignment overwrites the earlier one.
std::map<std::string, std::string> AsMap(const HeaderOptions& options) {
  std::map<std::string, std::string> map;
  for (int i = 0; i < options.count(); ++i) {
    map[options.options()[i].name] = options.options()[i].value;
  }
  return map;
}

// Takes two digits per byte, so "5341" gives 0x53 and 0x41. The bound i + 1 leaves out an odd last
// digit, and std::stoi throws if a pair does not start with a hex digit.
std::vector<unsigned char> FromHex(const std::string& hex) {
  std::vector<unsigned char> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

// The PIN inside an envelope, opened with OpenSSL: AES-256-CBC with the key and vector from the
// SHA-256 digests of the built-in key word of selectors (29, 0), the fill bytes cut off.
std::string OpenEnvelope(const std::string& envelope) {
  // Twenty bytes, used as two halves of ten: the first half leads to the key, the second to the
  // vector.
  std::uint8_t word[20];
  const std::uint8_t* default_word = reinterpret_cast<const std::uint8_t*>(kVQDefaultKeyWord);
  VQMakeKeyWord(VQBuiltInKeyMaterial(), 29, 0, default_word, word);
  unsigned char key[SHA256_DIGEST_LENGTH], iv[SHA256_DIGEST_LENGTH];
  // Each digest is 32 bytes. AES-256 uses all of the first as its key, while CBC reads just the
  // first 16 bytes of the second as its vector.
  SHA256(word, 10, key);
  SHA256(word + 10, 10, iv);
  const std::vector<unsigned char> sealed = FromHex(envelope);
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                          EVP_CIPHER_CTX_free);
  EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key, iv);
  // The fill is not PKCS#7, since its last byte is one less than the fill length, so OpenSSL must
  // not check or strip it. With padding off, EVP_DecryptUpdate also hands out each whole block at
  // once and no final call is needed.
  EVP_CIPHER_CTX_set_padding(context.get(), 0);
  // One block more than the input, the room OpenSSL asks for when decrypting.
  std::vector<unsigned char> plain(sealed.size() + 16);
  int written = 0;
  EVP_DecryptUpdate(context.get(), plain.data(), &written, sealed.data(),
                    static_cast<int>(sealed.size()));
  // An empty envelope, or one shorter than a block, yields no output. Leaving here keeps the index
  // written - 1 below from falling under zero.
  if (written == 0) return "<nothing>";
  // The last byte holds the fill length less one. For "1234" in a 16-byte block the fill is 12
  // bytes and the last byte is 11, so 11 + 1 = 12 bytes go and 16 - 12 = 4 stay.
  const std::size_t fill = plain[static_cast<std::size_t>(written) - 1] + 1u;
  // A longer fill would put the end of the string before its beginning. A fill equal to the whole
  // output passes and gives an empty PIN.
  if (fill > static_cast<std::size_t>(written)) return "<bad fill>";
  return std::string(plain.begin(), plain.begin() + (written - static_cast<long>(fill)));
}

// One job's options and what they become: the options expected afterwards (a value "*" only
// needs the option present), or the start of the refusal.
struct Case {
  // Becomes part of the GoogleTest name, so it must be unique and hold only letters, digits and
  // underscores.
  std::string name;
  std::string options;
  // A subset of the result: options that come out but are not listed here do not fail the case.
  std::map<std::string, std::string> expected;
  // Empty for a job that must be accepted; any other text makes the case a refusal, and expected
  // is then not looked at.
  std::string refusal;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class StandardAttributesTest : public ::testing::TestWithParam<Case> {};

TEST_P(StandardAttributesTest, BecomeThePanesSettingsOrStopTheJob) {
  const Case& c = GetParam();
  HeaderOptions options = Parse(c.options);
  std::string error;
  const bool applied = ApplyStandardAttributes(options, error);
  // A refusal is judged by the return value and the start of the message; what the options hold
  // afterwards is not checked.
  if (!c.refusal.empty()) {
    EXPECT_FALSE(applied);
    EXPECT_EQ(error.substr(0, c.refusal.size()), c.refusal) << error;
    return;
  }
  ASSERT_TRUE(applied) << error;
  const std::map<std::string, std::string> result = AsMap(options);
  for (const auto& [name, value] : c.expected) {
    // Stops the test here when the name is missing, because at() below would throw.
    ASSERT_TRUE(result.contains(name)) << name;
    if (value != "*") {
      EXPECT_EQ(result.at(name), value) << name;
    }
  }
}

// These are std::string so that the cases can join literals to them with +, as in kSecureKey +
// "=00112233".
const std::string kSecureKey = vqfilter::kOptSecureKey;
const std::string kSectionName = vqfilter::kOptSectionName;
const std::string kUserName = vqfilter::kOptUserName;
const std::string kUserType = vqfilter::kOptUserType;

// Accepted cases come first, then the refusals. Text becomes upper-case hex of its bytes: SALES7
// gives 53414C455337, and the two UTF-8 bytes of the accented letter give C3A9. Limits are tried
// from both sides: a PIN of 8 passes and 9 fails, a user of 64 bytes passes and 65 fails. The
// pane's key is decided before the encryption: md5 stops a job alone, but not one that carries its
// own key. A PIN that is taken turns Spool into Hold; one that loses to the pane's key leaves
// Spool alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, StandardAttributesTest,
    ::testing::Values(
        Case{"PinHoldsTheJob",
             "PrintModeT4410=Spool job-password=12345678 job-password-encryption=none",
             {{"PrintModeT4410", "Hold"}, {"VQSecurePrintT4410", "True"}, {kSecureKey, "*"}},
             ""},
        Case{"PinWithoutEncryptionNamed", "job-password=a\\ b~", {{kSecureKey, "*"}}, ""},
        Case{"EncryptionNoneInCapitals",
             "job-password=1 job-password-encryption=NONE",
             {{kSecureKey, "*"}},
             ""},
        Case{"Account",
             "job-account-id=SALES7",
             {{"VQSectionManagementT4410", "True"}, {kSectionName, "53414C455337"}},
             ""},
        Case{"User",
             "job-accounting-user-id=bob",
             {{"VQAuthenticationT4410", "True"}, {kUserType, "private"}, {kUserName, "626F62"}},
             ""},
        Case{"UserOf64Bytes",
             "job-accounting-user-id=" + std::string(64, 'u'),
             {{kUserName,
               [] {
                 // The letter u is byte 0x75, so 64 of them make 128 hex digits.
                 std::string hex;
                 for (int i = 0; i < 64; ++i) hex += "75";
                 return hex;
               }()}},
             ""},
        Case{"UserWithUtf8", "job-accounting-user-id=Jos\xC3\xA9", {{kUserName, "4A6F73C3A9"}}, ""},
        Case{"PanesKeyWins",
             "job-password=9999 " + kSecureKey + "=00112233 PrintModeT4410=Spool",
             {{kSecureKey, "00112233"}, {"PrintModeT4410", "Spool"}},
             ""},
        Case{"PanesSectionWins",
             "job-account-id=OTHER " + kSectionName + "=53616C6573",
             {{kSectionName, "53616C6573"}},
             ""},
        Case{"PanesUserWins",
             "job-accounting-user-id=eve " + kUserName + "=616C696365 " + kUserType + "=public",
             {{kUserName, "616C696365"}, {kUserType, "public"}},
             ""},
        Case{"PanesKeyWinsOverAnEncryptedPin",
             "job-password=x job-password-encryption=md5 " + kSecureKey + "=00112233",
             {{kSecureKey, "00112233"}},
             ""},
        Case{"EncryptedPin",
             "job-password=abc job-password-encryption=md5",
             {},
             "job-password is encrypted (job-password-encryption is not none)"},
        Case{"HashedPin",
             "job-password=abc job-password-encryption=sha2-256",
             {},
             "job-password is encrypted (job-password-encryption is not none)"},
        Case{"EmptyPin", "job-password=''", {}, "job-password must be"},
        Case{"PinOfNine", "job-password=123456789", {}, "job-password must be"},
        Case{"PinWithUtf8", "job-password=12\xC3\xA9", {}, "job-password must be"},
        Case{"PinWithTab", "job-password='12\t3'", {}, "job-password must be"},
        Case{"EmptyAccount", "job-account-id=''", {}, "job-account-id must be"},
        Case{"AccountOfNine", "job-account-id=ABCDEFGH9", {}, "job-account-id must be"},
        Case{"AccountWithDash", "job-account-id=SALES-7", {}, "job-account-id must be"},
        Case{"AccountWithBlank", "job-account-id='SALES 7'", {}, "job-account-id must be"},
        Case{"EmptyUser", "job-accounting-user-id=''", {}, "job-accounting-user-id must be"},
        Case{"UserOf65Bytes",
             "job-accounting-user-id=" + std::string(65, 'u'),
             {},
             "job-accounting-user-id must be"},
        Case{"UserWithQuote",
             "job-accounting-user-id='bo\"b'",
             {},
             "job-accounting-user-id must be"},
        Case{"UserWithLineFeed",
             "job-accounting-user-id='bob\n@PJL SET X=1'",
             {},
             "job-accounting-user-id must be"},
        Case{"UserNotUtf8", "job-accounting-user-id=bo\xFF", {}, "job-accounting-user-id must be"}),
    [](const auto& param_info) { return param_info.param.name; });

// The envelope opens to the PIN, for PINs of every length the field holds.
TEST(StandardAttributesEnvelope, OpensToThePinWithOpenSsl) {
  for (const std::string pin : {"1", "1234", "a b~\\'", "12345678", " !\"#$%&("}) {
    HeaderOptions options;
    // Added directly rather than through Parse, so the blanks, quotes and backslash of these PINs
    // arrive unchanged by libcups's quoting.
    options.Add(vqfilter::kOptJobPassword, pin.c_str());
    std::string error;
    ASSERT_TRUE(ApplyStandardAttributes(options, error)) << error;
    // Points into the storage of options, so it is good only while options lives and is not
    // changed.
    const char* envelope =
        cupsGetOption(vqfilter::kOptSecureKey, options.count(), options.options());
    ASSERT_NE(envelope, nullptr);
    // 32 hex digits are 16 bytes, a single AES block. Even the longest PIN here, 8 characters,
    // leaves 8 bytes for the fill.
    EXPECT_EQ(std::string(envelope).size(), 32u) << pin;
    EXPECT_EQ(OpenEnvelope(envelope), pin);
  }
}

}  // namespace
