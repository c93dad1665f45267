// Choice lists: building them from a PPD (order, option indexes, dash removal, absent options)
// and finding keyword pairs in hand-built lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pane-framework/option-list.h"
#include "tests/pane-framework/test-support.h"

namespace {

using vq::ScopedCF;
using namespace vq::pane_test;

// Exercises three pieces of list code: stripping a leading dash from a Pascal string, building a
// choice list from a PPD, and searching a list for a pair of main and option keywords. The dash
// and pair tests run from tables of cases, while the PPD tests share a fixture that opens a PPD
// through a printing session. List building gives three parallel results, an array of string
// triples, a count and an array of option indexes. The tests compare them with each other and with
// lookups made directly in the open PPD.
struct DashCase {
  std::string in;
  std::string out;
};

class DashTest : public testing::TestWithParam<DashCase> {};

// The name sits in a 256-byte Pascal buffer and is edited in place. For "- Tray 1" the length byte
// goes from 8 to 6.
TEST_P(DashTest, RemovesOneLeadingDashAndOneSpaceAfterIt) {
  std::vector<unsigned char> name = Pascal(GetParam().in);
  VQStripLeadingDash(name.data());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(name.data() + 1), name[0]), GetParam().out);
  // The rest of the buffer has to be zero, so no tail of the longer name survives. "-Tray 1"
  // shrinks from 7 bytes to 6, and byte 7, which held the "1", must now be 0.
  for (std::size_t b = name[0] + 1u; b < name.size(); ++b) ASSERT_EQ(name[b], 0);
}

// One dash and one space are the limit: "--x" keeps its second dash and "-  two" its second space.
// A dash that is not the first byte stays, as in " -x", and a name with nothing else in it becomes
// empty.
INSTANTIATE_TEST_SUITE_P(Names, DashTest,
                         testing::Values(DashCase{"- Tray 1", "Tray 1"},
                                         DashCase{"-Tray 1", "Tray 1"}, DashCase{"--x", "-x"},
                                         DashCase{"Tray-1", "Tray-1"}, DashCase{"-", ""},
                                         DashCase{"- ", ""}, DashCase{"-  two", " two"},
                                         DashCase{"", ""}, DashCase{" -x", " -x"}));

class PPDListTest : public testing::Test {
 protected:
  // Must be declared before ppd_, which is constructed from this session and is destroyed first.
  TestSession session_{DataPath("mini-t4410.ppd")};
  OpenPPD ppd_{session_.get()};
};

TEST_F(PPDListTest, ListsChoicesInPPDOrderWithTheirOptionIndexesAndCleanedNames) {
  ScopedCF<CFMutableArrayRef> list(
      CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
  // Starts at -1 so that a call that never writes the count fails the comparison below.
  SInt16 count = -1;
  UInt16 indexes[kVQMaxChoices] = {};
  ASSERT_EQ(
      Common_GetUIListFromPPD(ppd_.get(), Pascal("MediaType").data(), list.get(), &count, indexes),
      noErr);
  // Pairs of option keyword and display name. The two can differ: the keyword "Dashed" goes with
  // the name "-Dashed", and a dash inside a name, as in "Tab-Paper", is kept.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Plain", "Plain"},
      {"Thick", "Thick"},
      {"Transparency", "Transparency"},
      {"Dashed", "-Dashed"},
      {"Tab", "Tab-Paper"}};
  ASSERT_EQ(count, static_cast<SInt16>(expected.size()));
  ASSERT_EQ(CFArrayGetCount(list.get()), count);
  // An entry holds the main keyword, the option keyword and the display name, in that order.
  for (SInt16 k = 0; k < count; ++k) {
    auto info = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(list.get(), k));
    ASSERT_EQ(CFArrayGetCount(info), 3);
    EXPECT_EQ(Text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(info, 0))), "MediaType");
    EXPECT_EQ(Text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(info, 1))), expected[k].first);
    EXPECT_EQ(Text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(info, 2))), expected[k].second);
    // The stored index is the PPD's own option index, which later calls need, and not the position
    // k in the list.
    EXPECT_EQ(indexes[k], ppd_.Option("MediaType", expected[k].first));
  }
}

TEST_F(PPDListTest, PaperSizesKeepTheirOrderAndIndexes) {
  ScopedCF<CFMutableArrayRef> list(
      CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
  SInt16 count = 0;
  UInt16 indexes[kVQMaxChoices] = {};
  Common_GetUIListFromPPD(ppd_.get(), Pascal("PageSize").data(), list.get(), &count, indexes);
  // A fatal check, because the loop below uses count to walk an array of five keywords.
  ASSERT_EQ(count, 5);
  const char* keywords[] = {"A4", "A3", "Letter", "LetterSmall", "A4Plus"};
  for (SInt16 k = 0; k < count; ++k) EXPECT_EQ(indexes[k], ppd_.Option("PageSize", keywords[k]));
}

TEST_F(PPDListTest, AbsentOptionsAttributesAndMissingListsGiveNoChoicesAndNoError) {
  for (const char* keyword : {"PerfectBindMode", "ModelName", ""}) {
    ScopedCF<CFMutableArrayRef> list(
        CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
    // Preset to 7, so the 0 expected below must have been written by the call.
    SInt16 count = 7;
    UInt16 indexes[kVQMaxChoices] = {};
    EXPECT_EQ(
        Common_GetUIListFromPPD(ppd_.get(), Pascal(keyword).data(), list.get(), &count, indexes),
        noErr);
    EXPECT_EQ(count, 0) << keyword;
    EXPECT_EQ(CFArrayGetCount(list.get()), 0);
  }
  // MediaType does have choices, as the first PPD test shows, yet without a list to receive them
  // the count is still set to 0.
  SInt16 count = 7;
  UInt16 indexes[kVQMaxChoices] = {};
  EXPECT_EQ(
      Common_GetUIListFromPPD(ppd_.get(), Pascal("MediaType").data(), nullptr, &count, indexes),
      noErr);
  EXPECT_EQ(count, 0);
}

TEST_F(PPDListTest, KeywordInfoFallsBackToTheSystemEncodingForNamesThatAreNotUTF8) {
  SInt16 main = ppd_.Main("MediaType");
  UInt16 option = ppd_.Option("MediaType", "Thick");
  // "Caf\x8E" is not UTF-8; in the system's 8-bit encoding 0x8E is e with acute accent.
  std::vector<unsigned char> latin = Pascal("Caf\x8E");
  CFArrayRef info = nullptr;
  ASSERT_EQ(Common_PPDIndexToKeywordInfoArray(ppd_.get(), main, static_cast<SInt16>(option),
                                              latin.data(), &info),
            noErr);
  // The caller owns the new array. It is wrapped after the status check, when info is known to
  // have been filled in.
  ScopedCF<CFArrayRef> owned(info);
  EXPECT_EQ(Text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(info, 1))), "Thick");
  // The single byte 0x8E comes back as the two UTF-8 bytes C3 A9, so the name was decoded and not
  // dropped or replaced.
  EXPECT_EQ(Text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(info, 2))), "Caf\xC3\xA9");

  CFArrayRef unnamed = nullptr;
  ASSERT_EQ(Common_PPDIndexToKeywordInfoArray(ppd_.get(), main, static_cast<SInt16>(option),
                                              nullptr, &unnamed),
            noErr);
  ScopedCF<CFArrayRef> ownedUnnamed(unnamed);
  // When no name is given, the option keyword stands in for it.
  EXPECT_EQ(Text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(unnamed, 2))), "Thick");
}

struct PairCase {
  std::string main;
  std::string option;
  CFIndex position;
};

class PairSearchTest : public testing::TestWithParam<PairCase> {};

TEST_P(PairSearchTest, FindsTheFirstExactPair) {
  ScopedCF<CFMutableArrayRef> list(
      CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
  // "A3" is present at 1 and 4 to show that the first match wins. "Letter" is at 2 under InputSlot
  // and at 3 under PageSize, so a search that looked at the option alone would stop too early.
  const std::pair<const char*, const char*> entries[] = {{"PageSize", "A4"},
                                                         {"PageSize", "A3"},
                                                         {"InputSlot", "Letter"},
                                                         {"PageSize", "Letter"},
                                                         {"PageSize", "A3"}};
  for (const auto& [main, option] : entries) {
    ScopedCF<CFArrayRef> info(InfoArray(main, option, option));
    // The list retains the entry, so the scoped reference can be dropped at the end of the pass.
    CFArrayAppendValue(list.get(), info.get());
  }
  ScopedCF<CFStringRef> main(CFStringCreateWithCString(kCFAllocatorDefault, GetParam().main.c_str(),
                                                       kCFStringEncodingUTF8));
  ScopedCF<CFStringRef> option(CFStringCreateWithCString(
      kCFAllocatorDefault, GetParam().option.c_str(), kCFStringEncodingUTF8));
  EXPECT_EQ(Common_FindPPDKeyPairsMatch(list.get(), main.get(), option.get()), GetParam().position);
}

// Both words of InputSlot and A4 occur in the list, but in different entries, so the answer is -1.
// Case and a trailing space count as differences too.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PairSearchTest,
    testing::Values(PairCase{"PageSize", "A4", 0}, PairCase{"PageSize", "a4", -1},
                    PairCase{"pagesize", "A4", -1}, PairCase{"PageSize", "Letter", 3},
                    PairCase{"InputSlot", "A4", -1}, PairCase{"PageSize", "A3", 1},
                    PairCase{"PageSize", "A4 ", -1}));

TEST(PairSearch, AnEmptyOrMissingListFindsNothing) {
  ScopedCF<CFMutableArrayRef> empty(
      CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
  EXPECT_EQ(Common_FindPPDKeyPairsMatch(empty.get(), CFSTR("PageSize"), CFSTR("A4")), -1);
  EXPECT_EQ(Common_FindPPDKeyPairsMatch(nullptr, CFSTR("PageSize"), CFSTR("A4")), -1);
}

}  // namespace
