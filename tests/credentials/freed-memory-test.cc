// Secrets in freed memory: while a password is converted or enveloped, or a key-material file
// is read, every block the program gives back (through operator delete or the XML parser's own
// allocator) is searched for the secret's bytes. A block that still holds them is a copy left
// for anyone who later gets that memory. Its own program, as it replaces operator new/delete.
#include <gtest/gtest.h>
#include <malloc.h>

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "credentials/cf-envelope.h"
#include "credentials/key-material-file.h"
#include "credentials/key-material-setting.h"
#include "platform/cf/scoped-cf.h"
#include "tests/credentials/test-bytes.h"

namespace {

// What is searched for, in static storage so that arming the search allocates nothing.
struct FreedMemoryWatch {
  static constexpr int kMaxPatterns = 8;
  static constexpr std::size_t kMaxLength = 64;
  bool armed = false;
  int count = 0;
  unsigned char patterns[kMaxPatterns][kMaxLength] = {};
  std::size_t lengths[kMaxPatterns] = {};
  int found[kMaxPatterns] = {};  // freed blocks holding each pattern
};

FreedMemoryWatch watch;

// Looks into a block about to be freed.
void Inspect(void* block) {
  if (!watch.armed || block == nullptr) return;
  const std::size_t size = malloc_usable_size(block);
  for (int i = 0; i < watch.count; ++i) {
    if (memmem(block, size, watch.patterns[i], watch.lengths[i]) != nullptr) ++watch.found[i];
  }
}

void* Allocate(std::size_t size) {
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void* ParserAllocate(std::size_t size) {
  return std::malloc(size);
}

void ParserDeallocate(void* block) {
  Inspect(block);
  std::free(block);
}

// Searches freed memory for the patterns while it lives; the parser's allocator is watched too.
// The search stops before the first failure is reported, so that the test's own strings are not
// searched; patterns must outlive it for the same reason.
class WatchFreedMemory {
 public:
  explicit WatchFreedMemory(const std::vector<std::vector<unsigned char>>& patterns) {
    watch = FreedMemoryWatch{};
    for (const auto& pattern : patterns) {
      const std::size_t length = std::min(pattern.size(), FreedMemoryWatch::kMaxLength);
      if (watch.count == FreedMemoryWatch::kMaxPatterns || length == 0) continue;
      std::memcpy(watch.patterns[watch.count], pattern.data(), length);
      watch.lengths[watch.count++] = length;
    }
    pugi::set_memory_management_functions(ParserAllocate, ParserDeallocate);
    watch.armed = true;
  }
  ~WatchFreedMemory() { Stop(); }
  WatchFreedMemory(const WatchFreedMemory&) = delete;
  WatchFreedMemory& operator=(const WatchFreedMemory&) = delete;

  // Ends the search; the number of freed blocks that held pattern i.
  int Found(int i) {
    Stop();
    return watch.found[i];
  }

 private:
  void Stop() {
    watch.armed = false;
    pugi::set_memory_management_functions(ParserAllocate, [](void* block) { std::free(block); });
  }
};

std::vector<unsigned char> BytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

// The first eight bytes: long enough to be the secret's, short enough to catch a partial copy
// left by a buffer that grew.
std::vector<unsigned char> Prefix(const std::vector<unsigned char>& bytes) {
  return {bytes.begin(),
          bytes.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(bytes.size(), 8))};
}

const std::u16string kAsciiPassword = u"Kennwort-correct-horse-battery-staple-0123456789";
const std::u16string kUnicodePassword = u"pässwörd-ünïcödé-ßecret-ÆØÅ-日本語-パスワード";

vq::ScopedCF<CFStringRef> MakeString(const std::u16string& text) {
  return vq::ScopedCF<CFStringRef>(CFStringCreateWithCharacters(
      nullptr, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
}

struct Conversion {
  const char* name;
  std::u16string text;
  CFStringEncoding encoding;
};

void PrintTo(const Conversion& c, std::ostream* os) {
  *os << c.name;
}

class PasswordConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(PasswordConversion, LeavesNoCopyInFreedMemory) {
  const Conversion& c = GetParam();
  const vq::ScopedCF<CFStringRef> text = MakeString(c.text);
  ASSERT_TRUE(text);
  // The encoded bytes, found first without watching.
  char expected[512] = {};
  ASSERT_TRUE(CFStringGetCString(text.get(), expected, sizeof expected, c.encoding));
  CFIndex length = 0;
  CFStringGetBytes(text.get(), CFRange{0, CFStringGetLength(text.get())}, c.encoding, 0, false,
                   nullptr, 0, &length);
  ASSERT_GT(length, 8);
  const std::vector<unsigned char> bytes(expected, expected + length);

  char c_string[512] = {};
  unsigned char pascal[256] = {};
  unsigned char raw[512] = {};
  CFIndex used = 0;
  const std::vector<std::vector<unsigned char>> secret = {Prefix(bytes)};
  WatchFreedMemory watching(secret);
  const bool as_c_string = CFStringGetCString(text.get(), c_string, sizeof c_string, c.encoding);
  const bool as_pascal = CFStringGetPascalString(text.get(), pascal, sizeof pascal, c.encoding);
  CFStringGetBytes(text.get(), CFRange{0, CFStringGetLength(text.get())}, c.encoding, 0, false, raw,
                   sizeof raw, &used);
  EXPECT_EQ(watching.Found(0), 0) << "freed blocks held the converted text";
  EXPECT_TRUE(as_c_string);
  EXPECT_EQ(std::memcmp(c_string, bytes.data(), bytes.size()), 0);
  EXPECT_TRUE(as_pascal);
  EXPECT_EQ(pascal[0], bytes.size());
  EXPECT_EQ(used, length);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, PasswordConversion,
    ::testing::Values(Conversion{"Utf8Ascii", kAsciiPassword, kCFStringEncodingUTF8},
                      Conversion{"Utf8Unicode", kUnicodePassword, kCFStringEncodingUTF8},
                      Conversion{"Ascii", kAsciiPassword, kCFStringEncodingASCII},
                      Conversion{"Latin1", u"pässwörd-ßecret-ÆØÅ-0123456789-abcdefghij",
                                 kCFStringEncodingISOLatin1},
                      Conversion{"MacRoman", u"pässwörd-ßecret-ÆØÅ-0123456789-abcdefghij",
                                 kCFStringEncodingMacRoman},
                      Conversion{"ShiftJis", u"パスワード-日本語-0123456789-abcdefghij",
                                 kCFStringEncodingShiftJIS}),
    [](const ::testing::TestParamInfo<Conversion>& param) { return param.param.name; });

TEST(CredentialsFreedMemory, EnvelopeMadeAndReadLeavesNoPasswordInFreedMemory) {
  ASSERT_NE(VQKeyMaterialInForce(), nullptr);  // the setting is resolved before watching
  for (const std::u16string& password : {kAsciiPassword, kUnicodePassword}) {
    const vq::ScopedCF<CFStringRef> text = MakeString(password);
    char utf8[512] = {};
    ASSERT_TRUE(CFStringGetCString(text.get(), utf8, sizeof utf8, kCFStringEncodingUTF8));

    const std::vector<std::vector<unsigned char>> secret = {Prefix(BytesOf(utf8))};
    WatchFreedMemory watching(secret);
    const vq::ScopedCF<CFStringRef> envelope(VQCFStringEncodeWithEncrypt(text.get(), 29, 0));
    const vq::ScopedCF<CFStringRef> read(
        envelope ? VQCFStringDecodeWithDecrypt(envelope.get(), 29, 0) : nullptr);
    EXPECT_EQ(watching.Found(0), 0) << "freed blocks held the password";
    ASSERT_TRUE(envelope);
    ASSERT_TRUE(read);
    EXPECT_EQ(CFStringCompare(read.get(), text.get(), 0), kCFCompareEqualTo);
  }
}

TEST(CredentialsFreedMemory, KeyMaterialFileLeavesNoMaterialInFreedMemory) {
  using vq::credentials::testing::FromHex;
  const std::string path = std::string(VQ_CREDENTIALS_TEST_DATA) + "/key-material-valid.plist";
  // The fixture's default key word, the Base64 text of its first row and the decoded material
  // of its first and last rows.
  const std::vector<std::vector<unsigned char>> secrets = {
      Prefix(BytesOf("46CqBJmxYm47AW6zWF53")), Prefix(BytesOf("8dXjmEOx1medBeP8ePcNBQ1Ptk0=")),
      Prefix(FromHex("f1d5e39843b1d6679d05e3fc78f70d050d4fb64d")),
      Prefix(FromHex("530eb6de6e85184e313a3214370488b62dbf4725"))};
  VQKeyMaterial material{};
  std::string message;
  WatchFreedMemory watching(secrets);
  const VQKeyMaterialFileResult result = VQReadKeyMaterialFile(path.c_str(), &material, &message);
  int found[4];
  for (int i = 0; i < 4; ++i) found[i] = watching.Found(i);
  EXPECT_EQ(result, kVQKeyMaterialFileRead) << message;
  const char* what[4] = {"the key word", "a row's Base64 text", "the first row's material",
                         "the last row's material"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(found[i], 0) << "freed blocks held " << what[i];
}

}  // namespace

// Every allocation of the program goes through these, so that each freed block can be searched.
void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* block) noexcept {
  Inspect(block);
  std::free(block);
}
void operator delete[](void* block) noexcept {
  Inspect(block);
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  Inspect(block);
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  Inspect(block);
  std::free(block);
}
