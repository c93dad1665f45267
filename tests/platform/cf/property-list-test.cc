// XML property lists: reading a file written by another implementation (Python's plistlib)
// and a hand-written one, round trips, mutability, and refusal of malformed documents.
#include <gtest/gtest.h>

#include <string>

#include "platform/cf/cf.h"
#include "tests/support/file-text.h"

namespace {

using vq::ScopedCF;

// Runs the property list reader and writer over fixture files, inline documents and values built
// in code. Text goes through Bytes into a CFData and through Parse into a value, from which Get,
// Integer and StringIs pick and compare parts. The write tests feed the writer's output back into
// Parse and compare values, then bytes. Malformed documents form a table run by one parameterised
// test. Get hands out borrowed references, so the parsed holder has to outlive whatever is taken
// from it.
ScopedCF<CFDataRef> Bytes(const std::string& text) {
  return ScopedCF<CFDataRef>(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()),
                                          static_cast<CFIndex>(text.size())));
}

// When ReadFile has no value the result is an empty string, and no failure is raised here.
std::string ReadFixture(const std::string& name) {
  return vq::testsupport::ReadFile(std::string(VQ_CF_TEST_DATA) + "/" + name).value_or("");
}

// Takes ownership of the reader's error message and releases it whether or not the caller asked
// for the text. The caller's string is written only when there is a message, so it must start
// empty if it is to tell the two cases apart. The options decide whether the containers come out
// mutable.
ScopedCF<CFPropertyListRef> Parse(const std::string& text, CFOptionFlags options,
                                  std::string* error = nullptr) {
  CFStringRef message = nullptr;
  ScopedCF<CFPropertyListRef> plist(
      CFPropertyListCreateFromXMLData(nullptr, Bytes(text).get(), options, &message));
  if (message != nullptr) {
    char buffer[512];
    CFStringGetCString(message, buffer, sizeof buffer, kCFStringEncodingUTF8);
    if (error != nullptr) *error = buffer;
    CFRelease(message);
  }
  return plist;
}

// The cast is unchecked, so the argument must really be a dictionary. The result is borrowed from
// it, and is null when the key is absent. A temporary key is enough because the lookup compares
// strings by content.
CFTypeRef Get(CFPropertyListRef dict, const char* key) {
  ScopedCF<CFStringRef> k(CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8));
  return CFDictionaryGetValue(static_cast<CFDictionaryRef>(dict), k.get());
}

// A failed conversion is recorded as a test failure and the function returns.
int64_t Integer(CFTypeRef number) {
  int64_t value = 0;
  EXPECT_TRUE(CFNumberGetValue(static_cast<CFNumberRef>(number), kCFNumberSInt64Type, &value));
  return value;
}

// CFEqual compares type as well as content, so a number or date never equals a string that looks
// the same.
bool StringIs(CFTypeRef value, const char* utf8) {
  ScopedCF<CFStringRef> expected(CFStringCreateWithCString(nullptr, utf8, kCFStringEncodingUTF8));
  return CFEqual(value, expected.get());
}

TEST(PropertyListRead, ReadsEveryKindFromAnotherImplementationsFile) {
  ScopedCF<CFPropertyListRef> plist =
      Parse(ReadFixture("plistlib-written.plist"), kCFPropertyListImmutable);
  ASSERT_TRUE(plist);
  ASSERT_EQ(CFGetTypeID(plist.get()), CFDictionaryGetTypeID());
  // Catches a dropped or added key, which the lookups by name below would not notice.
  EXPECT_EQ(CFDictionaryGetCount(static_cast<CFDictionaryRef>(plist.get())), 13);
  EXPECT_TRUE(StringIs(Get(plist.get(), "CFBundleIdentifier"), "orvane.print.pde.T4410.Setup"));
  EXPECT_EQ(Integer(Get(plist.get(), "Count")), 42);
  EXPECT_EQ(Integer(Get(plist.get(), "Negative")), -7);
  // This is 2^53 + 1, which a double cannot hold: a reader that went through floating point would
  // give 9007199254740992.
  EXPECT_EQ(Integer(Get(plist.get(), "Big")), 9007199254740993);
  double ratio = 0;
  CFNumberGetValue(static_cast<CFNumberRef>(Get(plist.get(), "Ratio")), kCFNumberDoubleType,
                   &ratio);
  // Exact comparison is intended: the file's text must round to the same double as the literal.
  EXPECT_EQ(ratio, 0.1);
  // Compares pointers, because the two booleans are single shared objects.
  EXPECT_EQ(Get(plist.get(), "Enabled"), kCFBooleanTrue);
  EXPECT_EQ(Get(plist.get(), "Disabled"), kCFBooleanFalse);
  const UInt8 bytes[] = {0, 1, 2, 253, 254, 255};
  ScopedCF<CFDataRef> data(CFDataCreate(nullptr, bytes, sizeof bytes));
  EXPECT_TRUE(CFEqual(Get(plist.get(), "Bytes"), data.get()));
  EXPECT_TRUE(StringIs(Get(plist.get(), "Text & <markup>"),
                       "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80"));
  // The spaces inside a string element are content and must not be trimmed.
  EXPECT_TRUE(StringIs(Get(plist.get(), "Spaces"), "  padded  "));
  EXPECT_TRUE(StringIs(Get(plist.get(), "Empty"), ""));
  const auto list = static_cast<CFArrayRef>(Get(plist.get(), "List"));
  ASSERT_EQ(CFArrayGetCount(list), 4);
  EXPECT_EQ(CFGetTypeID(CFArrayGetValueAtIndex(list, 2)), CFArrayGetTypeID());
  EXPECT_EQ(CFGetTypeID(CFArrayGetValueAtIndex(list, 3)), CFDictionaryGetTypeID());
  // Each inner Get takes the previous result as its dictionary, so this walks Nested, Inner, Deep;
  // the last value is an array.
  const auto deep = Get(Get(Get(plist.get(), "Nested"), "Inner"), "Deep");
  EXPECT_TRUE(StringIs(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(deep), 0), "x"));
}

TEST(PropertyListRead, HandWrittenEntitiesCDataAndWhiteSpace) {
  std::string error;
  ScopedCF<CFPropertyListRef> plist =
      Parse(ReadFixture("hand-written.plist"), kCFPropertyListImmutable, &error);
  ASSERT_TRUE(plist) << error;
  const auto printer = Get(plist.get(), "PMPrinterInfo");
  EXPECT_TRUE(StringIs(Get(printer, "ppd"), "/usr/share/ppd/orvane/T4410.ppd"));
  EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(Get(printer, "installed"))), 2);
  EXPECT_TRUE(StringIs(Get(plist.get(), "escaped"), "<a & b> \"q\" A\xC3\xA9"));
  EXPECT_TRUE(StringIs(Get(plist.get(), "cdata"), "<raw> & text"));
  // A string that is nothing but white space keeps it and does not come out empty.
  EXPECT_TRUE(StringIs(Get(plist.get(), "space"), " "));
  EXPECT_EQ(Integer(Get(plist.get(), "hex")), 16);
  // The digits of the smallest value, 9223372036854775808, exceed INT64_MAX, so a reader that
  // parsed them before applying the sign would overflow. The same digits without a sign are
  // refused in the malformed table.
  EXPECT_EQ(Integer(Get(plist.get(), "min")), INT64_MIN);
  // The date is checked through its description, and the type check that follows makes sure it was
  // not merely kept as a string.
  ScopedCF<CFStringRef> date(CFCopyDescription(Get(plist.get(), "date")));
  EXPECT_NE(CFGetTypeID(Get(plist.get(), "date")), CFStringGetTypeID());
  EXPECT_TRUE(StringIs(date.get(), "2024-05-01T12:00:00Z"));
  const UInt8 hello[] = {'H', 'e', 'l', 'l', 'o'};
  ScopedCF<CFDataRef> data(CFDataCreate(nullptr, hello, 5));
  EXPECT_TRUE(CFEqual(Get(plist.get(), "data"), data.get()));
  EXPECT_EQ(CFDictionaryGetCount(static_cast<CFDictionaryRef>(Get(plist.get(), "empty"))), 0);
}

TEST(PropertyListWrite, RoundTripsToAnEqualValue) {
  for (const char* name : {"plistlib-written.plist", "hand-written.plist"}) {
    ScopedCF<CFPropertyListRef> plist = Parse(ReadFixture(name), kCFPropertyListImmutable);
    ASSERT_TRUE(plist) << name;
    ScopedCF<CFDataRef> xml(CFPropertyListCreateXMLData(nullptr, plist.get()));
    ASSERT_TRUE(xml) << name;
    const std::string text(reinterpret_cast<const char*>(CFDataGetBytePtr(xml.get())),
                           static_cast<size_t>(CFDataGetLength(xml.get())));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It fixes the header exactly, with the plist element directly after the XML declaration.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">", 0),
              0u)
        << text;
    ScopedCF<CFPropertyListRef> back = Parse(text, kCFPropertyListImmutable);
    EXPECT_TRUE(CFEqual(back.get(), plist.get())) << name << "\n" << text;
    // The value comparison above would accept another spelling of the same date; this pins the
    // written form for the one fixture known to hold it.
    if (std::string(name) == "hand-written.plist") {
      EXPECT_NE(text.find("<date>2024-05-01T12:00:00Z</date>"), std::string::npos);
    }
    // Writing again gives the same bytes: keys are written sorted.
    ScopedCF<CFDataRef> again(CFPropertyListCreateXMLData(nullptr, back.get()));
    EXPECT_TRUE(CFEqual(again.get(), xml.get()));
  }
}

TEST(PropertyListWrite, RefusesWhatHasNoPropertyListForm) {
  ScopedCF<CFMutableDictionaryRef> dict(CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  const int one = 1;
  ScopedCF<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberIntType, &one));
  // The dictionary itself accepts any CF object as a key under these callbacks, but a key element
  // can hold only text, so it is the writer that must refuse.
  CFDictionarySetValue(dict.get(), number.get(), CFSTR("number key"));
  EXPECT_EQ(CFPropertyListCreateXMLData(nullptr, dict.get()), nullptr);
  // A UUID is a CF object with no matching property list element, so it is refused even as the
  // root value.
  ScopedCF<CFUUIDRef> uuid(CFUUIDCreate(nullptr));
  EXPECT_EQ(CFPropertyListCreateXMLData(nullptr, uuid.get()), nullptr);
}

TEST(PropertyListRead, MutabilityOptionsGiveMutableContainers) {
  const std::string text =
      "<plist><dict><key>a</key><array><string>x</string></array></dict></plist>";
  ScopedCF<CFPropertyListRef> plist = Parse(text, kCFPropertyListMutableContainers);
  ASSERT_TRUE(plist);
  // The cast only satisfies the compiler; whether the change takes effect depends on how the
  // object was created.
  auto dict = const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(plist.get()));
  CFDictionarySetValue(dict, CFSTR("b"), CFSTR("y"));
  EXPECT_EQ(CFDictionaryGetCount(dict), 2);
  ScopedCF<CFPropertyListRef> fixed = Parse(text, kCFPropertyListImmutable);
  auto frozen = const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(fixed.get()));
  // Setting a value in an immutable dictionary is ignored, so the count below stays 1.
  CFDictionarySetValue(frozen, CFSTR("b"), CFSTR("y"));
  EXPECT_EQ(CFDictionaryGetCount(frozen), 1);
}

// One malformed document. The name becomes part of the test's name, so it must be unique and use
// only letters, digits and underscores.
struct BadCase {
  const char* name;
  const char* text;
};

// Holds no state; it only ties the test body to the BadCase parameter.
class PropertyListMalformed : public testing::TestWithParam<BadCase> {};

TEST_P(PropertyListMalformed, GivesNothingAndAnError) {
  std::string error;
  // Both halves matter: the result must be empty, and Parse must have filled the error string,
  // which starts out empty.
  EXPECT_FALSE(Parse(GetParam().text, kCFPropertyListImmutable, &error));
  EXPECT_FALSE(error.empty());
}

// Each row breaks one rule. integer_overflow is INT64_MAX + 1; two_roots and empty_plist show that
// a document holds exactly one value; in invalid_utf8 the byte C3 opens a two-byte sequence that
// 28 cannot continue. The closing function names the tests by row instead of by index.
INSTANTIATE_TEST_SUITE_P(
    Table, PropertyListMalformed,
    testing::Values(BadCase{"not_xml", "this is not xml"},
                    BadCase{"unclosed", "<plist><dict><key>a</key><string>x</string></plist>"},
                    BadCase{"key_without_value", "<plist><dict><key>a</key></dict></plist>"},
                    BadCase{"value_without_key", "<plist><dict><string>x</string></dict></plist>"},
                    BadCase{"unknown_element", "<plist><thing/></plist>"},
                    BadCase{"bad_integer", "<plist><integer>12x</integer></plist>"},
                    BadCase{"integer_overflow",
                            "<plist><integer>9223372036854775808</integer></plist>"},
                    BadCase{"bad_real", "<plist><real>one</real></plist>"},
                    BadCase{"bad_base64", "<plist><data>@@@@</data></plist>"},
                    BadCase{"two_roots", "<plist><true/><false/></plist>"},
                    BadCase{"empty_plist", "<plist></plist>"},
                    BadCase{"element_in_string", "<plist><string>a<b/></string></plist>"},
                    BadCase{"invalid_utf8", "<plist><string>\xC3\x28</string></plist>"}),
    [](const testing::TestParamInfo<BadCase>& param_info) { return param_info.param.name; });

TEST(PropertyListRead, RefusesNestingBeyondTheLimit) {
  std::string deep;
  // The arrays are balanced and well formed, so depth is the only reason left to refuse the
  // document. The test shows that 600 levels are too many, not where the limit lies.
  for (int i = 0; i < 600; ++i) deep += "<array>";
  for (int i = 0; i < 600; ++i) deep += "</array>";
  EXPECT_FALSE(Parse("<plist>" + deep + "</plist>", kCFPropertyListImmutable));
}

TEST(PropertyListDeepCopy, GivesAnEqualIndependentValue) {
  ScopedCF<CFPropertyListRef> plist =
      Parse(ReadFixture("hand-written.plist"), kCFPropertyListImmutable);
  ScopedCF<CFPropertyListRef> copy(
      CFPropertyListCreateDeepCopy(nullptr, plist.get(), kCFPropertyListMutableContainers));
  // Equal by value but a different object; identity is checked for the outermost container only.
  EXPECT_TRUE(CFEqual(copy.get(), plist.get()));
  EXPECT_NE(copy.get(), plist.get());
}

}  // namespace
