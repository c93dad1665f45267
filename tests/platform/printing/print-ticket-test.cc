// Tickets: typed reads of present and absent items, selectors, sub-tickets, the PPD
// dictionary, and handles that die with their ticket.
#include <gtest/gtest.h>

#include "platform/cf/cf.h"
#include "platform/printing/print-ticket.h"

namespace {

using vq::ScopedCF;

// Holds one ticket with an item of each kind under a key named after the kind, so a test can read
// an item with the matching getter or with a wrong one.
class TicketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    liveBefore_ = VQTicketLiveCount();
    ASSERT_EQ(VQTicketCreate(&ticket_), noErr);
    ASSERT_NE(ticket_, 0);
    SInt32 seven = 7;
    Float64 half = 0.5;
    // Kept in a member so that a test can compare its pointer with the one the ticket returns.
    number_.reset(CFNumberCreate(nullptr, kCFNumberSInt32Type, &seven));
    // Like "number" this item is a CFNumber, but no integer can hold 0.5, so reading it as SInt32
    // must fail.
    fraction_.reset(CFNumberCreate(nullptr, kCFNumberFloat64Type, &half));
    const void* pair[] = {CFSTR("InputSlot"), CFSTR("Tray2")};
    array_.reset(CFArrayCreate(nullptr, pair, 2, &kCFTypeArrayCallBacks));
    ASSERT_EQ(VQTicketSetItem(ticket_, CFSTR("bool"), kCFBooleanTrue), noErr);
    ASSERT_EQ(VQTicketSetItem(ticket_, CFSTR("number"), number_.get()), noErr);
    ASSERT_EQ(VQTicketSetItem(ticket_, CFSTR("fraction"), fraction_.get()), noErr);
    ASSERT_EQ(VQTicketSetItem(ticket_, CFSTR("string"), CFSTR("A4")), noErr);
    ASSERT_EQ(VQTicketSetItem(ticket_, CFSTR("array"), array_.get()), noErr);
  }
  void TearDown() override {
    // Sub-tickets go with their parent, so this one release must bring the count back to its
    // start, whatever the test attached.
    VQTicketRelease(ticket_);
    EXPECT_EQ(VQTicketLiveCount(), liveBefore_);
  }

  PMTicketRef ticket_ = 0;
  CFIndex liveBefore_ = 0;
  // These references are dropped when the fixture is destroyed, which is after TearDown has
  // released the ticket.
  ScopedCF<CFNumberRef> number_, fraction_;
  ScopedCF<CFArrayRef> array_;
};

TEST_F(TicketTest, PresentItemsReadWithTheirType) {
  Boolean flag = false;
  // The two zeros are the level and item selectors. The items set in SetUp are found at 0, 0 and,
  // as the failure table below shows, not at level 1 or item 1.
  ASSERT_EQ(PMTicketGetBoolean(ticket_, 0, 0, CFSTR("bool"), &flag), noErr);
  EXPECT_TRUE(flag);
  SInt32 value = 0;
  ASSERT_EQ(PMTicketGetSInt32(ticket_, 0, 0, CFSTR("number"), &value), noErr);
  EXPECT_EQ(value, 7);
  CFNumberRef number = nullptr;
  ASSERT_EQ(PMTicketGetCFNumber(ticket_, 0, 0, CFSTR("number"), &number), noErr);
  EXPECT_EQ(number, number_.get());  // borrowed, the stored object itself
  CFStringRef string = nullptr;
  ASSERT_EQ(PMTicketGetCFString(ticket_, 0, 0, CFSTR("string"), &string), noErr);
  EXPECT_TRUE(CFEqual(string, CFSTR("A4")));
  CFArrayRef array = nullptr;
  ASSERT_EQ(PMTicketGetCFArray(ticket_, 0, 0, CFSTR("array"), &array), noErr);
  EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(array, 1), CFSTR("Tray2")));
  EXPECT_TRUE(PMTicketContainsItem(ticket_, 0, 0, CFSTR("array")));
}

// Every read of an absent, mistyped or mis-selected item fails and leaves the output alone.
TEST_F(TicketTest, FailedReadsLeaveTheOutputUntouched) {
  // One row is one failing read. The status is expected from the SInt32 getter and the CFNumber
  // getter alike.
  struct Case {
    const char* name;
    PMTicketRef ticket;
    UInt32 level, item;
    CFStringRef key;
    OSStatus status;
  };
  // Each row spoils one argument and keeps the others good. "level 1", for instance, asks for
  // "number", which does exist at level 0, so only the selector can cause the failure. The dead
  // handle is a number far above those given out so far.
  const Case cases[] = {
      {"absent key", ticket_, 0, 0, CFSTR("absent"), kPMItemNotFoundErr},
      {"level 1", ticket_, 1, 0, CFSTR("number"), kPMItemNotFoundErr},
      {"item 1", ticket_, 0, 1, CFSTR("number"), kPMItemNotFoundErr},
      {"no ticket", 0, 0, 0, CFSTR("number"), kPMInvalidTicketErr},
      {"dead handle", ticket_ + 1000, 0, 0, CFSTR("number"), kPMInvalidTicketErr},
      {"no key", ticket_, 0, 0, nullptr, kPMParamErr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts at -1 because the stored number is 7 and a cleared output would be 0; either kind of
    // write would show.
    SInt32 value = -1;
    EXPECT_EQ(PMTicketGetSInt32(c.ticket, c.level, c.item, c.key, &value), c.status);
    EXPECT_EQ(value, -1);
    CFNumberRef number = nullptr;
    EXPECT_EQ(PMTicketGetCFNumber(c.ticket, c.level, c.item, c.key, &number), c.status);
    EXPECT_EQ(number, nullptr);
    // The row without a key is left out here, so this test settles nothing about
    // PMTicketContainsItem with a null key.
    if (c.key) {
      EXPECT_FALSE(PMTicketContainsItem(c.ticket, c.level, c.item, c.key));
    }
  }
  // 3 is neither true (1) nor false (0), so a write of either value would be noticed.
  Boolean flag = 3;
  EXPECT_EQ(PMTicketGetBoolean(ticket_, 0, 0, CFSTR("string"), &flag), kPMWrongItemTypeErr);
  EXPECT_EQ(flag, 3);
  SInt32 value = -1;
  EXPECT_EQ(PMTicketGetSInt32(ticket_, 0, 0, CFSTR("fraction"), &value), kPMWrongItemTypeErr);
  // A CFBoolean is not a CFNumber and is not converted to 0 or 1. The single check of value
  // afterwards covers both failed reads.
  EXPECT_EQ(PMTicketGetSInt32(ticket_, 0, 0, CFSTR("bool"), &value), kPMWrongItemTypeErr);
  EXPECT_EQ(value, -1);
  CFStringRef string = nullptr;
  EXPECT_EQ(PMTicketGetCFString(ticket_, 0, 0, CFSTR("array"), &string), kPMWrongItemTypeErr);
  EXPECT_EQ(string, nullptr);
  // The item exists and has the right type here, so the missing output pointer alone causes the
  // error.
  EXPECT_EQ(PMTicketGetBoolean(ticket_, 0, 0, CFSTR("bool"), nullptr), kPMParamErr);
}

TEST_F(TicketTest, ReplacingAndRemovingItems) {
  ASSERT_EQ(VQTicketSetItem(ticket_, CFSTR("string"), CFSTR("A3")), noErr);
  CFStringRef string = nullptr;
  ASSERT_EQ(PMTicketGetCFString(ticket_, 0, 0, CFSTR("string"), &string), noErr);
  EXPECT_TRUE(CFEqual(string, CFSTR("A3")));
  ASSERT_EQ(VQTicketRemoveItem(ticket_, CFSTR("string")), noErr);
  EXPECT_FALSE(PMTicketContainsItem(ticket_, 0, 0, CFSTR("string")));
  // Removing an absent item succeeds, so a caller need not ask first whether it is there.
  EXPECT_EQ(VQTicketRemoveItem(ticket_, CFSTR("string")), noErr);
  // A null value is an error and not a way to remove an item; VQTicketRemoveItem does that.
  EXPECT_EQ(VQTicketSetItem(ticket_, CFSTR("x"), nullptr), kPMParamErr);
}

TEST_F(TicketTest, SubTicketsAreOwnedByTheirParent) {
  PMTicketRef paper = 0;
  ASSERT_EQ(VQTicketCreate(&paper), noErr);
  ASSERT_EQ(VQTicketSetItem(paper, CFSTR("name"), CFSTR("A4")), noErr);
  // From here on ticket_ owns paper. The test must not release it itself, and the fixture's live
  // count confirms that the parent does.
  ASSERT_EQ(VQTicketSetTicket(ticket_, CFSTR("paper"), paper), noErr);
  PMTicketRef found = 0;
  // The argument order differs from the typed getters: the key comes first, then a single index.
  ASSERT_EQ(PMTicketGetTicket(ticket_, CFSTR("paper"), 0, &found), noErr);
  EXPECT_EQ(found, paper);
  // Containment covers sub-tickets too, although the typed getters do not find them, as the read
  // of "paper" as a string shows below.
  EXPECT_TRUE(PMTicketContainsItem(ticket_, 0, 0, CFSTR("paper")));
  EXPECT_EQ(PMTicketGetTicket(ticket_, CFSTR("paper"), 1, &found), kPMItemNotFoundErr);
  EXPECT_EQ(PMTicketGetTicket(ticket_, CFSTR("string"), 0, &found), kPMItemNotFoundErr);
  // A ticket that owned itself could not be released in order, so it is refused as its own
  // sub-ticket.
  EXPECT_EQ(VQTicketSetTicket(ticket_, CFSTR("self"), ticket_), kPMInvalidTicketErr);
  // A sub-ticket is not a typed item of its parent.
  CFStringRef string = nullptr;
  EXPECT_EQ(PMTicketGetCFString(ticket_, 0, 0, CFSTR("paper"), &string), kPMItemNotFoundErr);
  // Replacing the item releases the sub-ticket; its handle then names nothing.
  ASSERT_EQ(VQTicketSetItem(ticket_, CFSTR("paper"), CFSTR("plain")), noErr);
  EXPECT_EQ(PMTicketGetCFString(paper, 0, 0, CFSTR("name"), &string), kPMInvalidTicketErr);
}

TEST_F(TicketTest, ThePPDDictionaryIsOneMutableDictionaryPerTicket) {
  CFMutableDictionaryRef dict = nullptr;
  // Nothing has stored a dictionary in this ticket; the first request already has to yield one.
  ASSERT_EQ(PMTicketGetPPDDict(ticket_, 0, 0, &dict), noErr);
  ASSERT_NE(dict, nullptr);
  // Written straight into the dictionary with no call to store it back. The second request must
  // return the same object, with this entry in it.
  CFDictionarySetValue(dict, CFSTR("MediaType"), CFSTR("Glossy"));
  CFMutableDictionaryRef again = nullptr;
  ASSERT_EQ(PMTicketGetPPDDict(ticket_, 0, 0, &again), noErr);
  EXPECT_EQ(again, dict);
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(again, CFSTR("MediaType")), CFSTR("Glossy")));
  PMTicketRef other = 0;
  ASSERT_EQ(VQTicketCreate(&other), noErr);
  CFMutableDictionaryRef otherDict = nullptr;
  ASSERT_EQ(PMTicketGetPPDDict(other, 0, 0, &otherDict), noErr);
  // Empty although the first ticket's dictionary now has an entry, so the two tickets share
  // nothing.
  EXPECT_EQ(CFDictionaryGetCount(otherDict), 0);
  VQTicketRelease(other);
  // The dictionary belonged to the released ticket, so otherDict serves only as an output variable
  // from here on.
  EXPECT_EQ(PMTicketGetPPDDict(other, 0, 0, &otherDict), kPMInvalidTicketErr);
  EXPECT_EQ(PMTicketGetPPDDict(ticket_, 0, 1, &otherDict), kPMItemNotFoundErr);
}

TEST(TicketHandles, AreNeverReused) {
  PMTicketRef first = 0, second = 0;
  ASSERT_EQ(VQTicketCreate(&first), noErr);
  // Released before the second ticket is made, since a number that has just become free is the one
  // a reusing allocator would hand out again.
  VQTicketRelease(first);
  ASSERT_EQ(VQTicketCreate(&second), noErr);
  EXPECT_NE(second, first);
  // Handles stay above 0, which leaves 0 free to mean "no ticket".
  EXPECT_GT(second, 0);
  VQTicketRelease(second);
  VQTicketRelease(second);  // a second release of a dead handle does nothing
}

}  // namespace
