// String formatting: object and positional arguments (the alert texts), and numeric
// directives checked against the C library's snprintf.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/cf/cf.h"

namespace {

using vq::ScopedCF;

// Formats through CFStringCreateWithFormat and compares the result with either the C library's
// output for the same directive or a literal text. ToUTF8 carries results into the comparisons
// through a 1024-byte stack buffer, so a tested text must fit there with its terminator. Each test
// builds its own strings and holds them in ScopedCF, so no state passes between tests. A later
// test covers VQStringFormatTakesObjects, which judges a format against an argument count without
// formatting anything.
std::string ToUTF8(CFStringRef text) {
  char buffer[1024];
  EXPECT_TRUE(CFStringGetCString(text, buffer, sizeof buffer, kCFStringEncodingUTF8));
  return buffer;
}

// Formats with CFStringCreateWithFormat; the format is a literal so the C library sees it too.
#define EXPECT_FORMAT_MATCHES_SNPRINTF(format, ...)                              \
  do {                                                                           \
    char expected[256];                                                          \
    std::snprintf(expected, sizeof expected, format, __VA_ARGS__);               \
    ScopedCF<CFStringRef> got(                                                   \
        CFStringCreateWithFormat(nullptr, nullptr, CFSTR(format), __VA_ARGS__)); \
    EXPECT_EQ(ToUTF8(got.get()), expected) << format;                            \
  } while (0)

TEST(StringFormat, NumbersMatchTheCLibrary) {
  EXPECT_FORMAT_MATCHES_SNPRINTF("%d", 42);
  // Spells the smallest int as a subtraction: 2147483648 does not fit an int, so negating that
  // literal would pass a wider type than %d reads.
  EXPECT_FORMAT_MATCHES_SNPRINTF("%d", -2147483647 - 1);
  EXPECT_FORMAT_MATCHES_SNPRINTF("%02X", 0x7);
  EXPECT_FORMAT_MATCHES_SNPRINTF("%02X%02X", 0xAB, 0x0F);
  // Width, left alignment and zero padding of one value: "[   12|12   |00012]".
  EXPECT_FORMAT_MATCHES_SNPRINTF("[%5d|%-5d|%05d]", 12, 12, 12);
  EXPECT_FORMAT_MATCHES_SNPRINTF("%u", 4294967295u);
  EXPECT_FORMAT_MATCHES_SNPRINTF("%x", -1);
  // The second value does not fit 32 bits, so ignoring the ll modifier would show in the result.
  // The L and LL suffixes must match the modifiers, since variadic arguments are not converted to
  // the directive's type.
  EXPECT_FORMAT_MATCHES_SNPRINTF("%ld %lld", 1234567890123L, -9876543210LL);
  EXPECT_FORMAT_MATCHES_SNPRINTF("%zu", static_cast<size_t>(77));
  // Both arguments arrive as int and the directive narrows them: 70000 - 65536 gives 4464 for %hd,
  // and 300 - 256 gives 44 for %hhu.
  EXPECT_FORMAT_MATCHES_SNPRINTF("%hd %hhu", 70000, 300);
  EXPECT_FORMAT_MATCHES_SNPRINTF("%.3f %e %g", 3.14159, 12345.678, 0.0001);
  // Each star takes an int from the list before the value itself, so 6 and 4 are widths and 7 and
  // 8 are printed: "     7|8   ".
  EXPECT_FORMAT_MATCHES_SNPRINTF("%*d|%-*d", 6, 7, 4, 8);
  EXPECT_FORMAT_MATCHES_SNPRINTF("%c%c", 'o', 'k');
  // %% prints one percent sign and takes no argument, so "sure" must still reach %s.
  EXPECT_FORMAT_MATCHES_SNPRINTF("100%% %s", "sure");
}

TEST(StringFormat, ObjectArgumentsInsertTheirText) {
  ScopedCF<CFStringRef> field(
      CFStringCreateWithCString(nullptr, "User Name", kCFStringEncodingUTF8));
  ScopedCF<CFStringRef> text(
      CFStringCreateWithFormat(nullptr, nullptr, CFSTR("Enter the %@ for %@, or turn off %@."),
                               field.get(), CFSTR("authentication"), field.get()));
  EXPECT_EQ(ToUTF8(text.get()), "Enter the User Name for authentication, or turn off User Name.");
  // A null object argument prints as (null) and does not make the whole format fail.
  ScopedCF<CFStringRef> none(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("[%@]"), nullptr));
  EXPECT_EQ(ToUTF8(none.get()), "[(null)]");
}

TEST(StringFormat, PositionalArgumentsReorder) {
  // A translation may put the arguments in another order.
  ScopedCF<CFStringRef> text(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%2$@: %1$@ (%3$d)"),
                                                      CFSTR("first"), CFSTR("second"), 3));
  // The output follows the format's order while the numbers pick from the passed order; %3$d shows
  // that an int can be numbered alongside objects.
  EXPECT_EQ(ToUTF8(text.get()), "second: first (3)");
  // Just one argument is passed, so the second %1$@ has to reuse it and not step on to the next.
  ScopedCF<CFStringRef> repeated(
      CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%1$@/%1$@"), CFSTR("x")));
  EXPECT_EQ(ToUTF8(repeated.get()), "x/x");
}

TEST(StringFormat, NonASCIITextAndWidths) {
  // Width and precision apply to objects too: "ab" gets three spaces in front for width 5, "c"
  // three behind for -4, and .2 cuts "xyz" to "xy". The bytes given to %s are read as UTF-8.
  ScopedCF<CFStringRef> text(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%s|%5@|%-4@|%.2@"),
                                                      "\xC3\xA9t\xC3\xA9", CFSTR("ab"), CFSTR("c"),
                                                      CFSTR("xyz")));
  EXPECT_EQ(ToUTF8(text.get()), "\xC3\xA9t\xC3\xA9|   ab|c   |xy");
  // %S has no length argument, so the array needs its closing zero. %C takes one unit, passed as
  // int because variadic arguments promote to it; two units plus one make the length 3.
  const UniChar units[] = {0x65E5, 0x672C, 0};
  ScopedCF<CFStringRef> wide(
      CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%S%C"), units, static_cast<int>(0x8A9E)));
  EXPECT_EQ(CFStringGetLength(wide.get()), 3);
}

TEST(StringFormat, UnsupportedDirectiveLeavesFormatUnchanged) {
  // %n is refused: a format read from a resource must not write to memory.
  int written = 0;
  ScopedCF<CFStringRef> text(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("abc%n"), &written));
  // The whole format comes back, directive included, and not just the text before it.
  EXPECT_EQ(ToUTF8(text.get()), "abc%n");
  EXPECT_EQ(written, 0);
}

TEST(StringFormat, ChecksFormatsFromResourcesBeforeUse) {
  // The number is how many objects the caller is going to pass; three %@ use up exactly three.
  EXPECT_TRUE(VQStringFormatTakesObjects(CFSTR("Enter the %@ for %@, or turn off %@."), 3));
  EXPECT_TRUE(VQStringFormatTakesObjects(CFSTR("%2$@: %1$@ 100%%"), 2));
  EXPECT_TRUE(VQStringFormatTakesObjects(CFSTR("no arguments"), 0));
  // The third %@ would read an argument that was never passed; the next line asks for the same
  // through a position.
  EXPECT_FALSE(VQStringFormatTakesObjects(CFSTR("%@ %@ %@"), 2));
  EXPECT_FALSE(VQStringFormatTakesObjects(CFSTR("%3$@"), 2));
  // %s would read an object pointer as a C string, so it is refused even though the count fits.
  EXPECT_FALSE(VQStringFormatTakesObjects(CFSTR("%@ %s"), 2));
  // The star would take an int from a list that holds objects.
  EXPECT_FALSE(VQStringFormatTakesObjects(CFSTR("%*@"), 2));
  EXPECT_FALSE(VQStringFormatTakesObjects(CFSTR("%n"), 2));
  EXPECT_FALSE(VQStringFormatTakesObjects(nullptr, 2));
}

TEST(StringFormat, AppendFormatBuildsAMessageLineByLine) {
  // A capacity of 0 sets no limit, so the string can grow with each append.
  ScopedCF<CFMutableStringRef> message(CFStringCreateMutable(nullptr, 0));
  const char* lines[][2] = {{"Secure Print", "Job Key"}, {"Account Track", "Section Name"}};
  for (size_t i = 0; i < 2; ++i) {
    // The newline goes before every line but the first, so the message does not end in one.
    if (i > 0) CFStringAppend(message.get(), CFSTR("\n"));
    ScopedCF<CFStringRef> setting(
        CFStringCreateWithCString(nullptr, lines[i][0], kCFStringEncodingUTF8));
    ScopedCF<CFStringRef> field(
        CFStringCreateWithCString(nullptr, lines[i][1], kCFStringEncodingUTF8));
    CFStringAppendFormat(message.get(), nullptr, CFSTR("%@: %@ is empty."), setting.get(),
                         field.get());
  }
  EXPECT_EQ(ToUTF8(message.get()),
            "Secure Print: Job Key is empty.\nAccount Track: Section Name is empty.");
}

}  // namespace
