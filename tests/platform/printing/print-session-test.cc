// Sessions: ticket handles carried as number items, and a session built the way the dialog
// host builds one, read back through the calls and keys the panes use.
#include <gtest/gtest.h>

#include "platform/cf/cf.h"
#include "platform/printing/session-setup.h"

namespace {

// The ticket whose handle the session item under key carries, read the way a pane reads it.
PMTicketRef TicketOf(PMPrintSession session, CFStringRef key) {
  CFTypeRef item = nullptr;
  // A failed lookup leaves item null, and CFGetTypeID must not be given null, so the status is
  // checked first.
  if (PMSessionGetDataFromSession(session, key, &item) != noErr) return 0;
  SInt32 handle = 0;
  // The type test has to come before the cast, since a session item can be any CF object. Once the
  // page format key holds the string "none", the test fails here and the caller gets 0, the same
  // answer as for a missing item.
  if (CFGetTypeID(item) != CFNumberGetTypeID() ||
      !CFNumberGetValue(static_cast<CFNumberRef>(item), kCFNumberSInt32Type, &handle))
    return 0;
  return handle;
}

// Gives each test a session of its own, built from a PPD path and one installed option. A ticket
// that outlives its session fails the test in TearDown.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before the session exists, so that TearDown compares against this number and tickets
    // already live elsewhere do not matter.
    liveBefore_ = VQTicketLiveCount();
    // Keys and values are parallel arrays, and the count of 1 passed below must match both. The
    // CFType callbacks compare keys by content, so a lookup with another equal string finds the
    // entry.
    const void* keys[] = {CFSTR("OptionFinisher")};
    const void* values[] = {CFSTR("Basic")};
    vq::ScopedCF<CFDictionaryRef> installed(CFDictionaryCreate(nullptr, keys, values, 1,
                                                               &kCFTypeDictionaryKeyCallBacks,
                                                               &kCFTypeDictionaryValueCallBacks));
    // The path carries a two-byte UTF-8 letter (C3 A4), so reading it back also tests the
    // conversion to and from CFString. The "s" after the escape is no hex digit; a digit or a
    // letter from a to f there would be taken into the escape.
    ASSERT_EQ(VQSessionCreateForPrinter("/printers/t\xC3\xA4st.ppd", installed.get(), &session_),
              noErr);
  }
  void TearDown() override {
    // The release must precede the count, or the session's own tickets would still be live.
    // TearDown also runs when SetUp fails, and session_ is then null.
    VQSessionRelease(session_);
    EXPECT_EQ(VQTicketLiveCount(), liveBefore_);  // the session released all its tickets
  }

  PMPrintSession session_ = nullptr;
  CFIndex liveBefore_ = 0;
};

TEST_F(SessionTest, HoldsThreeTicketsAsNumberItems) {
  PMTicketRef info = TicketOf(session_, kVQPrinterInfoTicketKey);
  PMTicketRef settings = TicketOf(session_, kVQPrintSettingsTicketKey);
  PMTicketRef format = TicketOf(session_, kVQPageFormatTicketKey);
  EXPECT_NE(info, 0);
  EXPECT_NE(settings, 0);
  EXPECT_NE(format, 0);
  // Two routes must give one handle: the number item that a pane reads, and the direct lookup by
  // the session's owner.
  EXPECT_EQ(info, VQSessionGetTicket(session_, kVQPrinterInfoTicketKey));
  EXPECT_NE(info, settings);
  CFTypeRef item = nullptr;
  // The null item checked next shows that a missing key hands out nothing.
  EXPECT_EQ(PMSessionGetDataFromSession(session_, CFSTR("PMNoSuchTicket"), &item),
            kPMItemNotFoundErr);
  EXPECT_EQ(item, nullptr);
  EXPECT_EQ(PMSessionGetDataFromSession(nullptr, kVQPrinterInfoTicketKey, &item), kPMParamErr);
}

TEST_F(SessionTest, PrinterInfoNamesThePPDAndCarriesTheInstalledOptions) {
  PMTicketRef info = TicketOf(session_, kVQPrinterInfoTicketKey);
  CFStringRef path = nullptr;
  ASSERT_EQ(PMTicketGetCFString(info, 0, 0, kVQPrinterInfoPPDPathKey, &path), noErr);
  // The path takes 19 bytes in UTF-8 and the terminator one more, so 64 are enough.
  // CFStringGetCString returns false when the buffer is too small.
  char text[64];
  ASSERT_TRUE(CFStringGetCString(path, text, sizeof text, kCFStringEncodingUTF8));
  EXPECT_STREQ(text, "/printers/t\xC3\xA4st.ppd");
  CFMutableDictionaryRef installed = nullptr;
  ASSERT_EQ(PMTicketGetPPDDict(info, 0, 0, &installed), noErr);
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(installed, CFSTR("OptionFinisher")), CFSTR("Basic")));
}

TEST_F(SessionTest, StandardSettingsReadBackThroughTheTicketCalls) {
  ASSERT_EQ(VQSessionSetCollate(session_, true), noErr);
  ASSERT_EQ(VQSessionSetDuplex(session_, kVQDuplexTumble), noErr);
  ASSERT_EQ(VQSessionSetPaperSource(session_, CFSTR("InputSlot"), CFSTR("Tray2")), noErr);
  // One handle serves the whole test: the later change to collate is read through it too, so the
  // setters must write into the existing ticket and not replace it.
  PMTicketRef settings = TicketOf(session_, kVQPrintSettingsTicketKey);
  Boolean collate = false;
  ASSERT_EQ(PMTicketGetBoolean(settings, 0, 0, kVQCopyCollateKey, &collate), noErr);
  EXPECT_TRUE(collate);
  SInt32 duplex = 0;
  ASSERT_EQ(PMTicketGetSInt32(settings, 0, 0, kVQDuplexingKey, &duplex), noErr);
  // The plain 3 pins the stored number that kVQDuplexTumble stands for, which a comparison with
  // the constant would not do.
  EXPECT_EQ(duplex, 3);
  CFArrayRef feed = nullptr;
  ASSERT_EQ(PMTicketGetCFArray(settings, 0, 0, kVQPrimaryPaperFeedKey, &feed), noErr);
  // The count is asserted before index 1 is read, because CFArrayGetValueAtIndex is undefined
  // beyond the end. The choice "Tray2" comes second in the pair.
  ASSERT_EQ(CFArrayGetCount(feed), 2);
  EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(feed, 1), CFSTR("Tray2")));
  // Turning collate off must store false, not remove the item: the read that follows still has to
  // return noErr, where an absent item would give kPMItemNotFoundErr.
  ASSERT_EQ(VQSessionSetCollate(session_, false), noErr);
  ASSERT_EQ(PMTicketGetBoolean(settings, 0, 0, kVQCopyCollateKey, &collate), noErr);
  EXPECT_FALSE(collate);
}

TEST_F(SessionTest, PaperNamesLiveInThePageFormatsPaperInfoSubTicket) {
  PMTicketRef format = TicketOf(session_, kVQPageFormatTicketKey);
  PMTicketRef paper = 0;
  // No paper sub-ticket exists until a paper name is first set; the same read succeeds after the
  // next call.
  EXPECT_EQ(PMTicketGetTicket(format, kVQPaperInfoTicketKey, 0, &paper), kPMItemNotFoundErr);
  ASSERT_EQ(VQSessionSetPaperName(session_, CFSTR("A4"), CFSTR("A4 210 x 297 mm")), noErr);
  ASSERT_EQ(PMTicketGetTicket(format, kVQPaperInfoTicketKey, 0, &paper), noErr);
  CFStringRef name = nullptr;
  // The two names go under separate keys: the second argument, "A4", is the PPD name and the third
  // is the display name.
  ASSERT_EQ(PMTicketGetCFString(paper, 0, 0, kVQPaperInfoPPDPaperNameKey, &name), noErr);
  EXPECT_TRUE(CFEqual(name, CFSTR("A4")));
  ASSERT_EQ(PMTicketGetCFString(paper, 0, 0, kVQPaperInfoPaperNameKey, &name), noErr);
  EXPECT_TRUE(CFEqual(name, CFSTR("A4 210 x 297 mm")));
  // Only a display name: the PPD name is gone, the sub-ticket stays the same.
  ASSERT_EQ(VQSessionSetPaperName(session_, nullptr, CFSTR("Letter")), noErr);
  PMTicketRef again = 0;
  ASSERT_EQ(PMTicketGetTicket(format, kVQPaperInfoTicketKey, 0, &again), noErr);
  // Handles are not reused, so an equal number means the same ticket. A rebuilt sub-ticket would
  // have a new handle, and the one already held in paper would be dead.
  EXPECT_EQ(again, paper);
  EXPECT_FALSE(PMTicketContainsItem(paper, 0, 0, kVQPaperInfoPPDPaperNameKey));
  EXPECT_TRUE(PMTicketContainsItem(paper, 0, 0, kVQPaperInfoPaperNameKey));
}

TEST_F(SessionTest, PageToPaperMapping) {
  PMTicketRef settings = TicketOf(session_, kVQPrintSettingsTicketKey);
  ASSERT_EQ(VQSessionSetPageToPaperMapping(session_, 2, CFSTR("A3")), noErr);
  SInt32 type = 0;
  ASSERT_EQ(PMTicketGetSInt32(settings, 0, 0, kVQPageToPaperMappingTypeKey, &type), noErr);
  EXPECT_EQ(type, 2);
  EXPECT_TRUE(PMTicketContainsItem(settings, 0, 0, kVQPageToPaperMappingMediaNameKey));
  // A null name must remove the item. The settings ticket lives on between calls, so "A3" would
  // otherwise stay beside mapping type 1.
  ASSERT_EQ(VQSessionSetPageToPaperMapping(session_, 1, nullptr), noErr);
  EXPECT_FALSE(PMTicketContainsItem(settings, 0, 0, kVQPageToPaperMappingMediaNameKey));
}

TEST_F(SessionTest, ReplacingATicketReleasesTheOldOne) {
  // Kept so that the old handle can be probed after the replacement.
  PMTicketRef old = VQSessionGetTicket(session_, kVQPageFormatTicketKey);
  PMTicketRef fresh = 0;
  ASSERT_EQ(VQTicketCreate(&fresh), noErr);
  // On success the session owns fresh. The test does not release it, and the live count in
  // TearDown would show a leak.
  ASSERT_EQ(VQSessionSetTicket(session_, kVQPageFormatTicketKey, fresh), noErr);
  EXPECT_EQ(TicketOf(session_, kVQPageFormatTicketKey), fresh);
  CFMutableDictionaryRef dict = nullptr;
  // A live ticket answers this call with noErr and a dictionary, so kPMInvalidTicketErr proves
  // that the old ticket is gone.
  EXPECT_EQ(PMTicketGetPPDDict(old, 0, 0, &dict), kPMInvalidTicketErr);
  // A plain data item under the key also ends the owned ticket.
  ASSERT_EQ(VQSessionSetData(session_, kVQPageFormatTicketKey, CFSTR("none")), noErr);
  EXPECT_EQ(PMTicketGetPPDDict(fresh, 0, 0, &dict), kPMInvalidTicketErr);
  // Both lookups give 0, by different ways: the session no longer owns a ticket under the key,
  // while TicketOf finds an item that is a string and not a number.
  EXPECT_EQ(VQSessionGetTicket(session_, kVQPageFormatTicketKey), 0);
  EXPECT_EQ(TicketOf(session_, kVQPageFormatTicketKey), 0);
}

TEST(SessionSetup, RejectsMissingArguments) {
  PMPrintSession session = nullptr;
  EXPECT_EQ(VQSessionCreateForPrinter(nullptr, nullptr, &session), kPMParamErr);
  EXPECT_EQ(session, nullptr);
  EXPECT_EQ(VQSessionSetCollate(nullptr, true), kPMParamErr);
  EXPECT_EQ(VQSessionSetPaperSource(nullptr, nullptr, CFSTR("x")), kPMParamErr);
  // Releasing a null session must simply return; the fixture's TearDown counts on it when SetUp
  // could not create one.
  VQSessionRelease(nullptr);
}

}  // namespace
