// Bundles: opening and registering, look-up by identifier, Info.plist values, resources and
// localized strings with their fallbacks, and the .strings parser's escapes and errors.
#include <gtest/gtest.h>

#include <string>

#include "platform/cf/cf.h"
#include "platform/cf/strings-file.h"

namespace {

using vq::ScopedCF;

ScopedCF<CFURLRef> FolderURL(const std::string& path) {
  ScopedCF<CFStringRef> text(
      CFStringCreateWithCString(nullptr, path.c_str(), kCFStringEncodingUTF8));
  return ScopedCF<CFURLRef>(
      CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, true));
}

const std::string kBundles = std::string(VQ_CF_TEST_DATA) + "/bundles";

std::string UTF8(CFStringRef text) {
  char buffer[512];
  if (!CFStringGetCString(text, buffer, sizeof buffer, kCFStringEncodingUTF8)) return "<none>";
  return buffer;
}

class SampleBundle : public testing::Test {
 protected:
  void SetUp() override {
    bundle_.reset(CFBundleCreate(nullptr, FolderURL(kBundles + "/Sample.plugin").get()));
    // A fatal failure in SetUp keeps the test body from running, so the tests can use bundle_
    // without checking it again.
    ASSERT_TRUE(bundle_);
  }
  // The scope owns the copied string and UTF8 copies its bytes out before the release. A null
  // value or table is passed on as it is, which selects the call's own defaults.
  std::string Localized(CFStringRef key, CFStringRef value = nullptr, CFStringRef table = nullptr) {
    ScopedCF<CFStringRef> text(CFBundleCopyLocalizedString(bundle_.get(), key, value, table));
    return UTF8(text.get());
  }
  ScopedCF<CFBundleRef> bundle_;
};

TEST_F(SampleBundle, IsRegisteredUnderItsIdentifier) {
  EXPECT_EQ(CFBundleGetBundleWithIdentifier(CFSTR("orvane.test.Sample")), bundle_.get());
  EXPECT_EQ(CFBundleGetBundleWithIdentifier(CFSTR("orvane.test.Absent")), nullptr);
  EXPECT_TRUE(CFEqual(CFBundleGetIdentifier(bundle_.get()), CFSTR("orvane.test.Sample")));
  // Opening the same folder again gives the same bundle.
  ScopedCF<CFBundleRef> again(
      CFBundleCreate(nullptr, FolderURL(kBundles + "/Sample.plugin/").get()));
  // The trailing slash makes a different path for the same folder, yet the pointer must match.
  // Since again releases a reference at the end of the scope, this second create has to hand out
  // one of its own, or the fixture's would be used up.
  EXPECT_EQ(again.get(), bundle_.get());
}

TEST_F(SampleBundle, ReadsInfoDictionaryValues) {
  const auto types = static_cast<CFDictionaryRef>(
      CFBundleGetValueForInfoDictionaryKey(bundle_.get(), CFSTR("CFPlugInTypes")));
  // The static_cast above checks nothing, so the type is confirmed before the value is read as a
  // dictionary.
  ASSERT_EQ(CFGetTypeID(types), CFDictionaryGetTypeID());
  const auto factories = static_cast<CFArrayRef>(
      CFDictionaryGetValue(types, CFSTR("5A1F0C2E-7B4D-4E8A-9C31-0D2B6E7F8A90")));
  ASSERT_EQ(CFArrayGetCount(factories), 1);
  EXPECT_TRUE(
      CFEqual(CFArrayGetValueAtIndex(factories, 0), CFSTR("0F3E2D1C-4B5A-4968-8776-A5B4C3D2E1F0")));
  EXPECT_EQ(CFBundleGetValueForInfoDictionaryKey(bundle_.get(), CFSTR("Absent")), nullptr);
}

TEST_F(SampleBundle, LocalizedStringsWithEscapesAndFallbacks) {
  // The fallback passed is the key itself, so getting different text proves that the entry came
  // from the table.
  EXPECT_EQ(Localized(CFSTR("PDETitle"), CFSTR("PDETitle")), "Sample Options");
  // The C++ literal ends in a backslash followed by the letters no, not in a line break: an
  // escaped backslash must not join with the n after it.
  EXPECT_EQ(Localized(CFSTR("Quote")), "He said \"yes\"\\no");
  EXPECT_EQ(Localized(CFSTR("Lines")), "one\ntwo\tthree");
  // The bytes are the UTF-8 forms of U+00E9 and U+65E5, so two- and three-byte characters are both
  // covered.
  EXPECT_EQ(Localized(CFSTR("Unicode")), "caf\xC3\xA9 \xE6\x97\xA5");
  EXPECT_EQ(Localized(CFSTR("Octal")), "AB");
  EXPECT_EQ(Localized(CFSTR("Unquoted")), "word_2.5");
  EXPECT_EQ(Localized(CFSTR("SelfKey")), "SelfKey");
  EXPECT_EQ(Localized(CFSTR("Multi\nline")), "kept");
  // An absent key gives the value passed, or the key itself.
  EXPECT_EQ(Localized(CFSTR("MediaType"), CFSTR("MediaType")), "MediaType");
  EXPECT_EQ(Localized(CFSTR("MediaType")), "MediaType");
  // The key is as absent as in the two calls above, but here value and key differ, which shows
  // that the value passed wins over the key.
  EXPECT_EQ(Localized(CFSTR("MediaType"), CFSTR("Media Type")), "Media Type");
  // Other tables, present and absent.
  EXPECT_EQ(Localized(CFSTR("PDETitle"), nullptr, CFSTR("Alerts")), "From the Alerts table");
  EXPECT_EQ(Localized(CFSTR("PDETitle"), nullptr, CFSTR("Absent")), "PDETitle");
  // The result is the caller's own reference.
  CFStringRef text =
      CFBundleCopyLocalizedString(bundle_.get(), CFSTR("PDETitle"), nullptr, nullptr);
  // Only a lower bound is checked, because the string may also be held elsewhere, for instance by
  // a cached table.
  EXPECT_GE(CFGetRetainCount(text), 1);
  CFRelease(text);
}

TEST_F(SampleBundle, LocalizedFormatTakesStringArguments) {
  ScopedCF<CFStringRef> format(
      CFBundleCopyLocalizedString(bundle_.get(), CFSTR("EmptyStringAlert"), nullptr, nullptr));
  // The arguments are variadic, so the compiler does not match them to the format. The first and
  // third fill the gaps around "Secure Print", which is why the same text is passed twice.
  ScopedCF<CFStringRef> text(CFStringCreateWithFormat(
      nullptr, nullptr, format.get(), CFSTR("Job Key"), CFSTR("Secure Print"), CFSTR("Job Key")));
  EXPECT_EQ(UTF8(text.get()), "Enter the Job Key for Secure Print, or turn off Job Key.");
}

TEST_F(SampleBundle, FindsResourcesInsideTheBundleOnly) {
  ScopedCF<CFURLRef> nib(
      CFBundleCopyResourceURL(bundle_.get(), CFSTR("Sample"), CFSTR("nib"), nullptr));
  ASSERT_TRUE(nib);
  ScopedCF<CFStringRef> path(CFURLCopyFileSystemPath(nib.get(), kCFURLPOSIXPathStyle));
  // Only the end of the path is compared, since the front depends on where the test data lives.
  EXPECT_TRUE(CFStringHasSuffix(path.get(), CFSTR("/Sample.plugin/Contents/Resources/Sample.nib")));
  ScopedCF<CFURLRef> strings(
      CFBundleCopyResourceURL(bundle_.get(), CFSTR("Localizable"), CFSTR("strings"), nullptr));
  EXPECT_TRUE(strings);
  EXPECT_FALSE(CFBundleCopyResourceURL(bundle_.get(), CFSTR("Absent"), CFSTR("nib"), nullptr));
  // From Contents/Resources this name would lead up to the bundle's own Info.plist, so a null
  // result shows that the look-up does not climb out of the resources folder.
  EXPECT_FALSE(CFBundleCopyResourceURL(bundle_.get(), CFSTR("../Info"), CFSTR("plist"), nullptr));
  // The URL is built from the bundle's layout and is returned even though no file stands there.
  ScopedCF<CFURLRef> executable(CFBundleCopyExecutableURL(bundle_.get()));
  ScopedCF<CFStringRef> exe_path(CFURLCopyFileSystemPath(executable.get(), kCFURLPOSIXPathStyle));
  EXPECT_TRUE(CFStringHasSuffix(exe_path.get(), CFSTR("/Sample.plugin/Contents/Linux/Sample.so")));
  // The sample has no executable: loading fails with a reason.
  EXPECT_FALSE(CFBundleLoadExecutable(bundle_.get()));
  ScopedCF<CFStringRef> reason(VQBundleCopyLoadError(bundle_.get()));
  EXPECT_TRUE(reason);
  EXPECT_EQ(CFBundleGetFunctionPointerForName(bundle_.get(), CFSTR("Anything")), nullptr);
}

TEST(BundleFolder, RegistersOnlyFoldersThatAreBundles) {
  ScopedCF<CFArrayRef> bundles(
      CFBundleCreateBundlesFromDirectory(nullptr, FolderURL(kBundles).get(), CFSTR("plugin")));
  ASSERT_EQ(CFArrayGetCount(bundles.get()), 1);  // Broken.plugin has no Info.plist
  // The array lends its element as a const pointer while CFBundleRef is not const, hence the
  // const_cast. The array keeps the reference, so nothing is released here.
  EXPECT_TRUE(CFEqual(CFBundleGetIdentifier(static_cast<CFBundleRef>(
                          const_cast<void*>(CFArrayGetValueAtIndex(bundles.get(), 0)))),
                      CFSTR("orvane.test.Sample")));
  EXPECT_EQ(CFBundleCreate(nullptr, FolderURL(kBundles + "/Broken.plugin").get()), nullptr);
  EXPECT_EQ(CFBundleCreate(nullptr, FolderURL(kBundles + "/Absent.plugin").get()), nullptr);
  ScopedCF<CFArrayRef> none(CFBundleCreateBundlesFromDirectory(
      nullptr, FolderURL(kBundles + "/absent").get(), CFSTR("plugin")));
  EXPECT_EQ(CFArrayGetCount(none.get()), 0);
}

// Parses text and looks up one key. The value is borrowed from the table, so it is turned into a
// std::string before the table is released on return. A null error means that the caller does not
// want the message.
std::string ParseOne(const std::string& text, const char* key, std::string* error = nullptr) {
  ScopedCF<CFDictionaryRef> table(vq::cf::ParseStringsFile(text, error));
  if (!table) return "<error>";
  ScopedCF<CFStringRef> k(CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8));
  return UTF8(static_cast<CFStringRef>(CFDictionaryGetValue(table.get(), k.get())));
}

TEST(StringsFile, ReadsUTF16WithByteOrderMark) {
  const std::u16string text = u"\uFEFF\"Key\" = \"\u00E9t\u00E9\";";
  // Each UTF-16 unit takes two bytes in the machine's own byte order, and the leading mark tells
  // the parser which order that is.
  std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  EXPECT_EQ(ParseOne(bytes, "Key"), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(ParseOne("\xEF\xBB\xBF\"K\" = \"v\";", "K"), "v");
}

TEST(StringsFile, ReportsMalformedTextWithItsLine) {
  // In turn: no semicolon, no value, an unclosed string, an unclosed comment, no key, a \U escape
  // with two digits, and a UTF-8 lead byte (C3) followed by 28, which is no continuation byte.
  for (const char* text : {"\"a\" = \"b\"", "\"a\" = ;", "\"a\" = \"b", "/* open", "= \"b\";",
                           "\"a\" = \"\\U12\";", "\"a\" = \"\xC3\x28\";"}) {
    // Declared inside the loop so that a message left by one case cannot satisfy the check of the
    // next.
    std::string error;
    EXPECT_EQ(ParseOne(text, "a", &error), "<error>") << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  std::string error;
  ParseOne("\"a\" = \"b\";\n\n\"c\" = ;", "a", &error);
  EXPECT_EQ(error.rfind("line 3:", 0), 0u) << error;
  // Empty text is a valid file with no entries: the parse succeeds and only the key is missing.
  EXPECT_EQ(ParseOne("", "a"), "<none>");
  // When a key is repeated, the later entry wins.
  EXPECT_EQ(ParseOne("\"a\" = \"1\"; \"a\" = \"2\";", "a"), "2");
}

}  // namespace
