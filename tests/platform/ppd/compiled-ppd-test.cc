// The compiled-PPD library on a small fixture: display texts from Latin-1, invocation values,
// constraint entries, installed options, argument checks and failures of the open.
#include <gtest/gtest.h>

#include <string>

#include "platform/printing/session-setup.h"
#include "tests/platform/ppd/ppd-test-support.h"

namespace {

using vq::testing::FromPascal;
using vq::testing::MainString;
using vq::testing::OpenContext;
using vq::testing::OptionString;
using vq::testing::Pascal;
using vq::testing::PrinterInfo;

// Checks the compiled-PPD library against the known contents of small PPD files. The fixture opens
// one context from info_, and its helpers turn keywords into main and option indexes, then query
// the library with those, so that expectations read like the PPD itself. Changing the installed
// options in info_ reaches the open context only through setInstallableOptions. Tests that need
// another encoding, other equipment or a failing open build their own objects, and the last one
// gets its printer info from a print session.
class CompiledPpdFixture : public ::testing::Test {
 protected:
  SInt16 Main(const char* keyword) const { return ppdGetMainIndex(ctx(), Pascal(keyword).get()); }
  // Option index of choice `keyword` of the main, 0 when it is not listed.
  SInt16 Option(const char* main, const char* keyword) const {
    // An absent main gives 0, which has no options, so the loop is skipped and the result is 0.
    SInt16 m = Main(main);
    for (SInt16 c = 0; c < ppdCountUIOptions(ctx(), m); ++c) {
      PPDUIOption record{};
      if (ppdGetIndUIOption(ctx(), m, c, &record) &&
          OptionString(ctx(), record.optionIndex) == keyword)
        return record.optionIndex;
    }
    return 0;
  }
  std::string Alias(const char* main, const char* keyword) const {
    Str255 text{};
    // A marker text, so that a refused call is not mistaken for an empty alias.
    if (!ppdGetOptionAlias(ctx(), Main(main), Option(main, keyword), text)) return "(none)";
    return FromPascal(text);
  }
  // Walks the choices until the library refuses an index, which ends the loop without asking for a
  // count first.
  UInt8 Fixed(const char* main, const char* keyword) const {
    PPDUIOption record{};
    SInt16 m = Main(main);
    for (SInt16 c = 0; ppdGetIndUIOption(ctx(), m, c, &record); ++c)
      if (record.optionIndex == Option(main, keyword)) return record.fixedConstraint;
    // Neither 0 nor 1, so a choice that is not found fails whichever flag the test expected.
    return 255;
  }
  PPDContextViel ctx() const { return context_.get(); }

  // Must stay declared before context_: members are initialised in this order, and opening the
  // context needs the printer info.
  PrinterInfo info_{VQ_FIXTURE_PPD_PATH};
  OpenContext context_{info_.get()};
};

TEST_F(CompiledPpdFixture, OpensAndNamesTheFile) {
  ASSERT_EQ(context_.status(), noErr);
  EXPECT_EQ(FromPascal(context_.file_spec().bytes), "fixture-latin1.ppd");
}

TEST_F(CompiledPpdFixture, DisplayTextsComeOutAsUtf8) {
  // The single Latin-1 byte E9 for the accented e becomes the two UTF-8 bytes C3 A9.
  EXPECT_EQ(Alias("MediaType", "Glossy"), "Papier glac\xC3\xA9");
  EXPECT_EQ(Alias("MediaType", "Tray1"), "- Tray 1 Stock");  // dashes are the caller's concern
  EXPECT_EQ(Alias("PageSize", "Letter"), "US Letter");
}

TEST(CompiledPpdEncodings, ShiftJisDisplayTextsComeOutAsUtf8) {
  PrinterInfo info(VQ_SJIS_PPD_PATH);
  OpenContext context(info.get());
  ASSERT_EQ(context.status(), noErr);
  SInt16 media = ppdGetMainIndex(context.get(), Pascal("MediaType").get());
  PPDUIOption plain{};
  ASSERT_TRUE(ppdGetIndUIOption(context.get(), media, 0, &plain));
  Str255 text{};
  ASSERT_TRUE(ppdGetOptionAlias(context.get(), media, plain.optionIndex, text));
  // Three characters of three UTF-8 bytes each, nine bytes in all.
  EXPECT_EQ(FromPascal(text), "\xE6\x99\xAE\xE9\x80\x9A\xE7\xB4\x99");  // 普通紙
}

TEST_F(CompiledPpdFixture, AliasOfAnotherMainsChoiceIsRefused) {
  Str255 text{};
  // The option index is valid in itself but belongs to MediaType; the library must check that main
  // and option go together.
  EXPECT_FALSE(ppdGetOptionAlias(ctx(), Main("PageSize"), Option("MediaType", "Plain"), text));
  EXPECT_FALSE(ppdGetOptionAlias(ctx(), Main("PageSize"), 0, text));
}

TEST_F(CompiledPpdFixture, InvocationValues) {
  Str255 text{};
  ASSERT_EQ(ppdGetInvocationString(ctx(), Main("Manufacturer"), 0, text, 256), noErr);
  EXPECT_EQ(FromPascal(text), "VQTest");
  ASSERT_EQ(ppdGetInvocationString(ctx(), Main("ModelName"), 0, text, 256), noErr);
  EXPECT_EQ(FromPascal(text), "VQTest Fixture Printer");
  // With an option index the result is the code of that choice; with 0, as above, it is the value
  // of the main itself.
  ASSERT_EQ(ppdGetInvocationString(ctx(), Main("Staple"), Option("Staple", "Corner"), text, 256),
            noErr);
  EXPECT_EQ(FromPascal(text), "<</Staple 1>>setpagedevice");
  // "VQTest" needs 7 bytes with its length byte.
  EXPECT_NE(ppdGetInvocationString(ctx(), Main("Manufacturer"), 0, text, 6), noErr);
  EXPECT_EQ(ppdGetInvocationString(ctx(), Main("Manufacturer"), 0, text, 7), noErr);
  // A UI option has no value of its own, and an absent main none at all.
  EXPECT_NE(ppdGetInvocationString(ctx(), Main("Staple"), 0, text, 256), noErr);
  EXPECT_NE(ppdGetInvocationString(ctx(), 0, 0, text, 256), noErr);
}

TEST_F(CompiledPpdFixture, AbsentKeywordsAndIndexesGiveNothing) {
  EXPECT_EQ(Main("Punch"), 0);
  EXPECT_EQ(Main("pagesize"), 0);  // keywords are case-sensitive
  EXPECT_EQ(ppdCountUIOptions(ctx(), 0), 0);
  // Far beyond any index of this small file but still within SInt16, so it tests the upper bound.
  EXPECT_EQ(ppdCountUIOptions(ctx(), 32000), 0);
  PPDUIOption record{};
  // Indexes are signed, so the lower bound needs its own check.
  EXPECT_FALSE(ppdGetIndUIOption(ctx(), Main("Staple"), -1, &record));
  PPDUIHeader header{};
  EXPECT_FALSE(ppdGetUIHeader(ctx(), 0, &header));
  EXPECT_EQ(MainString(ctx(), 0), "");
  EXPECT_EQ(OptionString(ctx(), 0), "");
  EXPECT_EQ(OptionString(ctx(), 32000), "");
  // A null context answers like an absent keyword, without an error of its own.
  EXPECT_EQ(ppdGetMainIndex(nullptr, Pascal("PageSize").get()), 0);
  EXPECT_EQ(getUIConstraintListH(nullptr), nullptr);
}

TEST_F(CompiledPpdFixture, HeaderDescribesTheMain) {
  PPDUIHeader header{};
  ASSERT_TRUE(ppdGetUIHeader(ctx(), Main("Duplex"), &header));
  EXPECT_EQ(header.uiType, 1);
  EXPECT_EQ(header.optionCount, 3);
  EXPECT_EQ(header.defaultOptionIndex, Option("Duplex", "None"));
  // "None" is both the first choice and the default, so the two fields agree here.
  EXPECT_EQ(header.firstOptionIndex, Option("Duplex", "None"));
  EXPECT_FLOAT_EQ(header.orderDependency, 30.0f);
  EXPECT_EQ(header.installable, 0);
  ASSERT_TRUE(ppdGetUIHeader(ctx(), Main("OptionDuplexer"), &header));
  EXPECT_EQ(header.uiType, 0);
  EXPECT_EQ(header.installable, 1);
  ASSERT_TRUE(ppdGetUIHeader(ctx(), Main("ModelName"), &header));
  // A main that is not a UI option still has a header: type -1, no options and default index 0.
  EXPECT_EQ(header.uiType, -1);
  EXPECT_EQ(header.optionCount, 0);
  EXPECT_EQ(header.defaultOptionIndex, 0);
}

TEST_F(CompiledPpdFixture, ConstraintsWithoutAChoiceUseZeroAndUnknownOnesAreDropped) {
  UIConstraintListHandle handle = getUIConstraintListH(ctx());
  ASSERT_TRUE(handle && *handle);
  const UIConstraintList& list = **handle;
  ASSERT_EQ(list.count, 10);  // the constraint naming the absent "Punch" is left out
  const UIConstraintEntry& e = list.entries[4];  // *OptionFinisher None *Staple
  EXPECT_EQ(e.main1, Main("OptionFinisher"));
  EXPECT_EQ(e.option1, Option("OptionFinisher", "None"));
  EXPECT_EQ(e.main2, Main("Staple"));
  // The constraint names Staple without a choice, and 0 stands for that since real option indexes
  // are above 0.
  EXPECT_EQ(e.option2, 0);
  EXPECT_EQ(getUIConstraintListH(ctx()), handle);  // one list per context
}

// Each row: installed options, then the choices expected to be fixed (others are free).
struct InstalledCase {
  vq::testing::Installed installed;
  // Pairs of main keyword and choice keyword.
  std::vector<std::pair<const char*, const char*>> fixed;
};

// With nothing set, the file's defaults leave both duplex choices and both staple choices fixed. A
// duplexer with the Booklet finisher frees them all, while the Basic finisher keeps only Double
// fixed. "Maybe" falls back to the duplexer's default, so the duplex choices are fixed again.
TEST_F(CompiledPpdFixture, InstalledOptionsDecideTheFixedChoices) {
  const std::vector<InstalledCase> cases{
      {{},
       {{"Duplex", "DuplexNoTumble"},
        {"Duplex", "DuplexTumble"},
        {"Staple", "Corner"},
        {"Staple", "Double"}}},
      {{{"OptionDuplexer", "True"}, {"OptionFinisher", "Booklet"}}, {}},
      {{{"OptionDuplexer", "True"}, {"OptionFinisher", "Basic"}}, {{"Staple", "Double"}}},
      // A value the option lacks stands for its default.
      {{{"OptionDuplexer", "Maybe"}, {"OptionFinisher", "Booklet"}},
       {{"Duplex", "DuplexNoTumble"}, {"Duplex", "DuplexTumble"}}},
  };
  // Also lists choices that no case expects to be fixed, such as PageSize A5, so that flagging too
  // much is noticed as well as flagging too little.
  const std::vector<std::pair<const char*, const char*>> all{
      {"Duplex", "None"}, {"Duplex", "DuplexNoTumble"}, {"Duplex", "DuplexTumble"},
      {"Staple", "Off"},  {"Staple", "Corner"},         {"Staple", "Double"},
      {"PageSize", "A5"}, {"MediaType", "Glossy"}};
  for (const InstalledCase& c : cases) {
    // Changes only the printer info; the flags in the context follow with the next call.
    info_.SetInstalled(c.installed);
    ASSERT_EQ(setInstallableOptions(ctx(), info_.get()), noErr);
    for (const auto& [main, choice] : all) {
      bool expected =
          std::find(c.fixed.begin(), c.fixed.end(), std::pair(main, choice)) != c.fixed.end();
      EXPECT_EQ(Fixed(main, choice), expected ? 1 : 0)
          << main << " " << choice << " with " << c.installed.size() << " installed";
    }
  }
}

// Two contexts are open on the same file with different equipment. The flags must therefore belong
// to the context and not to anything shared per file.
TEST_F(CompiledPpdFixture, OpenAppliesTheTicketsInstalledOptions) {
  PrinterInfo equipped(VQ_FIXTURE_PPD_PATH, {{"OptionDuplexer", "True"}});
  OpenContext opened(equipped.get());
  ASSERT_EQ(opened.status(), noErr);
  SInt16 duplex = ppdGetMainIndex(opened.get(), Pascal("Duplex").get());
  PPDUIOption record{};
  // "None" is the first choice of Duplex, so index 1 is one of the two-sided choices that a
  // missing duplexer would fix.
  ASSERT_TRUE(ppdGetIndUIOption(opened.get(), duplex, 1, &record));
  EXPECT_EQ(record.fixedConstraint, 0);
  EXPECT_EQ(Fixed("Duplex", "DuplexNoTumble"), 1);  // the unequipped printer's context
}

TEST(CompiledPpdOpen, FailuresAreStatusesWithoutAContext) {
  struct Case {
    const char* name;
    std::string path;  // "" = no path item in the ticket
    OSStatus status;
  };
  const Case cases[] = {
      {"no path", "", kPPDNoPPDPathErr},
      {"missing file", "/nonexistent/printer.ppd", kPPDFileErr},
      {"a folder", "/tmp", kPPDFileErr},
      {"not a PPD", __FILE__, kPPDFileErr},
  };
  for (const Case& c : cases) {
    PrinterInfo info(c.path);
    // A non-null dummy, never dereferenced: finding null afterwards proves that a failed open
    // clears the caller's pointer.
    PPDContextViel context = reinterpret_cast<PPDContextViel>(&info);
    EXPECT_EQ(ppdOpenCompiledPPDFromTicket(info.get(), &context, nullptr), c.status) << c.name;
    EXPECT_EQ(context, nullptr) << c.name;
  }
  PPDContextViel context = nullptr;
  // Handle 0 gives the same status as a ticket without a path.
  EXPECT_EQ(ppdOpenCompiledPPDFromTicket(0, &context, nullptr), kPPDNoPPDPathErr);
  // Both arguments are unusable here, and the missing result pointer decides the status: handle 0
  // alone gives kPPDNoPPDPathErr.
  EXPECT_EQ(ppdOpenCompiledPPDFromTicket(0, nullptr, nullptr), kPPDParamErr);
  EXPECT_EQ(setInstallableOptions(nullptr, 0), kPPDParamErr);
  // Closing a null context succeeds, so a caller may close after a failed open without testing
  // first.
  EXPECT_EQ(ppdCloseCompiledPPDFromTicket(nullptr, nullptr), noErr);
}

}  // namespace

namespace {

// The host's session for a printer opens that printer's PPD with its installed options, the
// way the panes reach it: through the session's printer-info ticket item.
TEST(CompiledPpdSession, HostSessionOpensThePrintersPPD) {
  // Parallel arrays: keys[i] belongs to values[i], and the count of 1 below must match their
  // length.
  const void* keys[] = {CFSTR("OptionFinisher")};
  const void* values[] = {CFSTR("Basic")};
  vq::ScopedCF<CFDictionaryRef> installed(CFDictionaryCreate(
      nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  PMPrintSession session = nullptr;
  ASSERT_EQ(VQSessionCreateForPrinter(VQ_FIXTURE_PPD_PATH, installed.get(), &session), noErr);
  CFTypeRef item = nullptr;
  ASSERT_EQ(PMSessionGetDataFromSession(session, kVQPrinterInfoTicketKey, &item), noErr);
  SInt32 handle = 0;
  // The session stores the printer info as a number, and that number is the handle from which a
  // context is opened.
  ASSERT_TRUE(CFNumberGetValue(static_cast<CFNumberRef>(item), kCFNumberSInt32Type, &handle));
  {
    // The inner block ends the context's life before the session it came from is released.
    OpenContext context(handle);
    ASSERT_EQ(context.status(), noErr);
    SInt16 staple = ppdGetMainIndex(context.get(), Pascal("Staple").get());
    // One flag per choice in file order, collected first so that the three expectations can be
    // read together below.
    UInt8 flags[3] = {};
    for (SInt16 c = 0; c < 3; ++c) {
      PPDUIOption record{};
      ASSERT_TRUE(ppdGetIndUIOption(context.get(), staple, c, &record));
      flags[c] = record.fixedConstraint;
    }
    EXPECT_EQ(flags[0], 0);  // Off
    EXPECT_EQ(flags[1], 0);  // Corner: the basic finisher staples
    EXPECT_EQ(flags[2], 1);  // Double: it does not
  }
  VQSessionRelease(session);
}

}  // namespace
