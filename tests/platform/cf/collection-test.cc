// Numbers, booleans, arrays, dictionaries and data: values, conversions, and the references
// collections take and drop.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/cf/cf.h"

namespace {

using vq::ScopedCF;

// Checks the values, conversions and reference counts of the basic CF objects, each test building
// its own. Ownership is tested by noting an object's retain count, passing the object through a
// collection and comparing again, so those checks rest on differences and not on absolute counts.
// Strings made at run time by Str are looked up against CFSTR constants of equal text, which shows
// where comparison goes by value; comparing raw pointers shows where a collection keeps the very
// object it was given.
ScopedCF<CFStringRef> Str(const char* text) {
  return ScopedCF<CFStringRef>(CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8));
}

TEST(Number, ReadsBackLosslessOrSaysSo) {
  // 2147418113: it fits 32 bits, is far above the 16-bit limit of 32767, and is exact in a double,
  // which holds 53 significant bits. The reads below rely on all three.
  const SInt32 ticket = 0x7FFF0001;
  ScopedCF<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberSInt32Type, &ticket));
  SInt32 out32 = 0;
  ASSERT_TRUE(CFNumberGetValue(number.get(), kCFNumberSInt32Type, &out32));
  EXPECT_EQ(out32, ticket);
  SInt16 out16 = 0;
  EXPECT_FALSE(CFNumberGetValue(number.get(), kCFNumberSInt16Type, &out16));
  SInt64 out64 = 0;
  EXPECT_TRUE(CFNumberGetValue(number.get(), kCFNumberSInt64Type, &out64));
  EXPECT_EQ(out64, ticket);
  double d = 0;
  EXPECT_TRUE(CFNumberGetValue(number.get(), kCFNumberDoubleType, &d));
  EXPECT_EQ(d, ticket);

  const double half = 2.5;
  ScopedCF<CFNumberRef> real(CFNumberCreate(nullptr, kCFNumberFloat64Type, &half));
  EXPECT_TRUE(CFNumberIsFloatType(real.get()));
  EXPECT_FALSE(CFNumberGetValue(real.get(), kCFNumberIntType, &out32));
  // A false result means that the value was changed by the conversion, not that nothing was
  // written: 2.5 is cut to 2 and replaces the ticket value left in out32.
  EXPECT_EQ(out32, 2);
  const double huge = 1e300;
  ScopedCF<CFNumberRef> big(CFNumberCreate(nullptr, kCFNumberDoubleType, &huge));
  EXPECT_FALSE(CFNumberGetValue(big.get(), kCFNumberSInt32Type, &out32));
  // A value out of range is clamped to the nearest limit, here 2147483647, and does not wrap.
  EXPECT_EQ(out32, std::numeric_limits<SInt32>::max());
}

TEST(Number, EqualityAndHashAcrossTypes) {
  const SInt16 two16 = 2;
  const double two_d = 2.0;
  const double two_half = 2.5;
  ScopedCF<CFNumberRef> a(CFNumberCreate(nullptr, kCFNumberSInt16Type, &two16));
  ScopedCF<CFNumberRef> b(CFNumberCreate(nullptr, kCFNumberDoubleType, &two_d));
  ScopedCF<CFNumberRef> c(CFNumberCreate(nullptr, kCFNumberDoubleType, &two_half));
  EXPECT_TRUE(CFEqual(a.get(), b.get()));
  // Numbers that compare equal must hash alike whatever type they were made from, or a hashed
  // look-up by an equal key could miss.
  EXPECT_EQ(CFHash(a.get()), CFHash(b.get()));
  EXPECT_FALSE(CFEqual(a.get(), c.get()));
  EXPECT_EQ(CFNumberCompare(a.get(), c.get(), nullptr), kCFCompareLessThan);
  // An unknown type code gives null, so there is no reference to release.
  EXPECT_EQ(CFNumberCreate(nullptr, static_cast<CFNumberType>(99), &two16), nullptr);
}

TEST(Boolean, TwoImmortalObjects) {
  EXPECT_TRUE(CFBooleanGetValue(kCFBooleanTrue));
  EXPECT_FALSE(CFBooleanGetValue(kCFBooleanFalse));
  EXPECT_EQ(CFGetTypeID(kCFBooleanTrue), CFBooleanGetTypeID());
  // This release has no matching retain on purpose: the shared constant must survive it, as the
  // next line checks.
  CFRelease(kCFBooleanTrue);
  EXPECT_TRUE(CFBooleanGetValue(kCFBooleanTrue));
  EXPECT_FALSE(CFEqual(kCFBooleanTrue, kCFBooleanFalse));
}

TEST(Array, HoldsReferencesToItsElements) {
  ScopedCF<CFStringRef> main = Str("MediaType");
  ScopedCF<CFMutableArrayRef> list(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
  // Taken before the append, so the checks below measure just the references that the collections
  // add and drop.
  const CFIndex before = CFGetRetainCount(main.get());
  CFArrayAppendValue(list.get(), main.get());
  CFArrayAppendValue(list.get(), CFSTR("Plain"));
  EXPECT_EQ(CFGetRetainCount(main.get()), before + 1);
  EXPECT_EQ(CFArrayGetCount(list.get()), 2);
  EXPECT_EQ(CFArrayGetValueAtIndex(list.get(), 0), main.get());
  // With two elements, index 2 is one past the end, and the read gives null.
  EXPECT_EQ(CFArrayGetValueAtIndex(list.get(), 2), nullptr);
  // The string searched for is a separate object with equal text, so it is found by value. The
  // range is a start and a length, covering indexes 0 and 1.
  EXPECT_EQ(CFArrayGetFirstIndexOfValue(list.get(), CFRangeMake(0, 2), Str("Plain").get()), 1);

  ScopedCF<CFArrayRef> copy(CFArrayCreateCopy(nullptr, list.get()));
  EXPECT_TRUE(CFEqual(copy.get(), list.get()));
  // The cast only gets the call past the compiler; the object itself stays immutable and the
  // append is ignored.
  CFArrayAppendValue(const_cast<CFMutableArrayRef>(copy.get()), CFSTR("x"));  // immutable
  EXPECT_EQ(CFArrayGetCount(copy.get()), 2);

  CFArrayRemoveValueAtIndex(list.get(), 0);
  // The removal left [Plain], so index 1 equals the count and the insert appends, giving [Plain,
  // MediaType]. Setting index 0 then makes it [Heavy, MediaType].
  CFArrayInsertValueAtIndex(list.get(), 1, main.get());
  CFArraySetValueAtIndex(list.get(), 0, CFSTR("Heavy"));
  EXPECT_EQ(CFArrayGetValueAtIndex(list.get(), 1), main.get());
  CFArrayRemoveAllValues(list.get());
  // The copy holds its own reference to main, so emptying the list is not enough: without this
  // reset the count would still be one above before.
  copy.reset();
  EXPECT_EQ(CFGetRetainCount(main.get()), before);
}

TEST(Array, ImmutableKeywordInfoOfThreeStrings) {
  // The order is main keyword, option keyword, readable name. The array takes its own references,
  // so this C array only has to last for the call.
  const void* values[] = {CFSTR("PageSize"), CFSTR("A4"), CFSTR("A4 (210 x 297 mm)")};
  ScopedCF<CFArrayRef> info(CFArrayCreate(nullptr, values, 3, &kCFTypeArrayCallBacks));
  EXPECT_EQ(CFArrayGetCount(info.get()), 3);
  EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(info.get(), 1), CFSTR("A4")));
  // A capacity bounds a mutable array.
  ScopedCF<CFMutableArrayRef> bounded(CFArrayCreateMutable(nullptr, 1, &kCFTypeArrayCallBacks));
  CFArrayAppendValue(bounded.get(), CFSTR("a"));
  // The capacity of 1 is already used up, so this append is dropped and the count stays at 1.
  CFArrayAppendValue(bounded.get(), CFSTR("b"));
  EXPECT_EQ(CFArrayGetCount(bounded.get()), 1);
}

TEST(Dictionary, KeysCompareByValueAndValuesAreReplaced) {
  ScopedCF<CFMutableDictionaryRef> dict(CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  ScopedCF<CFStringRef> value = Str("Plain");
  const CFIndex before = CFGetRetainCount(value.get());
  // The key object is released at the end of this statement. The look-ups below work because the
  // dictionary holds its own reference and compares keys by content.
  CFDictionarySetValue(dict.get(), Str("MediaType").get(), value.get());
  EXPECT_EQ(CFGetRetainCount(value.get()), before + 1);
  EXPECT_EQ(CFDictionaryGetValue(dict.get(), CFSTR("MediaType")), value.get());
  EXPECT_TRUE(CFDictionaryContainsKey(dict.get(), CFSTR("MediaType")));
  EXPECT_FALSE(CFDictionaryContainsKey(dict.get(), CFSTR("mediatype")));

  // Adding leaves an existing key alone, setting overwrites it, and replacing acts only on a key
  // that is present. That is why the count is still 1 after all three.
  CFDictionaryAddValue(dict.get(), CFSTR("MediaType"), CFSTR("Ignored"));
  EXPECT_EQ(CFDictionaryGetValue(dict.get(), CFSTR("MediaType")), value.get());
  CFDictionarySetValue(dict.get(), CFSTR("MediaType"), CFSTR("Heavy"));
  // Overwriting the entry dropped the dictionary's reference to the old value.
  EXPECT_EQ(CFGetRetainCount(value.get()), before);
  CFDictionaryReplaceValue(dict.get(), CFSTR("Absent"), CFSTR("x"));
  EXPECT_EQ(CFDictionaryGetCount(dict.get()), 1);

  const void* found = nullptr;
  EXPECT_TRUE(CFDictionaryGetValueIfPresent(dict.get(), CFSTR("MediaType"), &found));
  EXPECT_TRUE(CFEqual(found, CFSTR("Heavy")));
  EXPECT_FALSE(CFDictionaryGetValueIfPresent(dict.get(), CFSTR("Absent"), &found));
  CFDictionaryRemoveValue(dict.get(), CFSTR("MediaType"));
  EXPECT_EQ(CFDictionaryGetCount(dict.get()), 0);
}

TEST(Dictionary, CopiesKeepInsertionOrderAndCompareEqual) {
  // These key callbacks store a copy of each key string, so a later change to a mutable key could
  // not disturb the table.
  ScopedCF<CFMutableDictionaryRef> dict(CFDictionaryCreateMutable(
      nullptr, 0, &kCFCopyStringDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  const int count = 200;
  for (int i = 0; i < count; ++i) {
    ScopedCF<CFStringRef> key(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("key%d"), i));
    ScopedCF<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberIntType, &i));
    CFDictionarySetValue(dict.get(), key.get(), number.get());
  }
  ScopedCF<CFDictionaryRef> copy(CFDictionaryCreateCopy(nullptr, dict.get()));
  EXPECT_TRUE(CFEqual(copy.get(), dict.get()));
  std::vector<const void*> keys(count);
  // Passing null for the values fetches the keys alone. The call writes one pointer per entry, so
  // the buffer must have room for all 200.
  CFDictionaryGetKeysAndValues(copy.get(), keys.data(), nullptr);
  // The first and last keys stand where they were inserted, so the order survives both the growth
  // to 200 entries and the copy.
  EXPECT_TRUE(CFEqual(keys[0], CFSTR("key0")));
  EXPECT_TRUE(CFEqual(keys[199], CFSTR("key199")));
  int value = -1;
  CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(copy.get(), CFSTR("key150"))),
                   kCFNumberIntType, &value);
  EXPECT_EQ(value, 150);
  ScopedCF<CFMutableDictionaryRef> changed(CFDictionaryCreateMutableCopy(nullptr, 0, copy.get()));
  CFDictionaryRemoveValue(changed.get(), CFSTR("key7"));
  // The mutable copy is independent: removing key7 leaves it with 199 entries against the 200 of
  // its source.
  EXPECT_FALSE(CFEqual(changed.get(), copy.get()));
}

TEST(Data, GrowsAndCompares) {
  const UInt8 bytes[] = {0, 1, 2, 255};
  ScopedCF<CFDataRef> data(CFDataCreate(nullptr, bytes, 4));
  EXPECT_EQ(CFDataGetLength(data.get()), 4);
  EXPECT_EQ(CFDataGetBytePtr(data.get())[3], 255);
  ScopedCF<CFMutableDataRef> grown(CFDataCreateMutableCopy(nullptr, 0, data.get()));
  CFDataAppendBytes(grown.get(), bytes, 2);
  EXPECT_EQ(CFDataGetLength(grown.get()), 6);
  // Cutting back to 4 bytes removes exactly the two appended, so the content equals the original
  // again.
  CFDataSetLength(grown.get(), 4);
  EXPECT_TRUE(CFEqual(grown.get(), data.get()));
  // Replaces the two bytes from index 1 with the single byte 0, so 0, 1, 2, 255 becomes 0, 0, 255
  // and the data shrinks to 3 bytes.
  CFDataReplaceBytes(grown.get(), CFRangeMake(1, 2), bytes, 1);
  UInt8 out[3];
  CFDataGetBytes(grown.get(), CFRangeMake(0, 3), out);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 255);
}

TEST(Base, RetainReleaseAndKinds) {
  // Held raw because the test counts references by hand: 1 after creation, 2 after the retain,
  // then two releases. The pointer must not be used after the second.
  CFStringRef text = CFStringCreateWithCString(nullptr, "x", kCFStringEncodingASCII);
  EXPECT_EQ(CFGetRetainCount(text), 1);
  EXPECT_EQ(CFRetain(text), text);
  EXPECT_EQ(CFGetRetainCount(text), 2);
  CFRelease(text);
  CFRelease(text);
  // Null is accepted by release, retain, the type query and, as second argument, by the
  // comparison.
  CFRelease(nullptr);
  EXPECT_EQ(CFRetain(nullptr), nullptr);
  EXPECT_EQ(CFGetTypeID(nullptr), 0u);
  EXPECT_FALSE(CFEqual(CFSTR("1"), nullptr));
  const int one = 1;
  ScopedCF<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberIntType, &one));
  // Objects of different types are never equal here, even when they read alike. The number's
  // description, by contrast, is a string and does equal "1".
  EXPECT_FALSE(CFEqual(CFSTR("1"), number.get()));
  ScopedCF<CFStringRef> description(CFCopyDescription(number.get()));
  EXPECT_TRUE(CFEqual(description.get(), CFSTR("1")));
}

}  // namespace
