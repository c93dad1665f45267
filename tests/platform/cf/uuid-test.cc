// UUIDs: text form both ways, byte order, constants, and the random identifiers' version.
#include <gtest/gtest.h>

#include "platform/cf/cf.h"

namespace {

using vq::ScopedCF;

// Takes UUIDs through text, bytes and CF objects and checks that the value survives. Parsing is
// held against fixed bytes as well as against printing, so the two directions cannot merely agree
// with each other. Random UUIDs have no known value and are judged by their fixed bits and by
// being different.
TEST(UUID, ParsesTheTextFormInByteOrder) {
  ScopedCF<CFUUIDRef> uuid(
      CFUUIDCreateFromString(nullptr, CFSTR("bdb091f4-e57f-11d3-b5cc-0050e4603277")));
  ASSERT_TRUE(uuid);
  const CFUUIDBytes bytes = CFUUIDGetUUIDBytes(uuid.get());
  // Bytes follow the text from left to right: the first group BDB091F4 gives byte0 BD and byte3
  // F4, with no swap on a little-endian machine.
  EXPECT_EQ(bytes.byte0, 0xBD);
  EXPECT_EQ(bytes.byte3, 0xF4);
  EXPECT_EQ(bytes.byte8, 0xB5);
  EXPECT_EQ(bytes.byte15, 0x77);
  ScopedCF<CFStringRef> text(CFUUIDCreateString(nullptr, uuid.get()));
  // Lower-case input is accepted, but printing gives upper case.
  EXPECT_TRUE(CFEqual(text.get(), CFSTR("BDB091F4-E57F-11D3-B5CC-0050E4603277")));
  ScopedCF<CFUUIDRef> again(CFUUIDCreateFromUUIDBytes(nullptr, bytes));
  EXPECT_TRUE(CFEqual(again.get(), uuid.get()));
  // Equal objects need equal hashes to work as dictionary keys.
  EXPECT_EQ(CFHash(again.get()), CFHash(uuid.get()));
}

TEST(UUID, RefusesMalformedText) {
  // In order: empty, 31 digits, a hyphen one place late, a non-hex digit, 33 digits, and braces.
  for (const char* text :
       {"", "BDB091F4-E57F-11D3-B5CC-0050E460327", "BDB091F4E-57F-11D3-B5CC-0050E4603277",
        "BDB091F4-E57F-11D3-B5CC-0050E460327G", "BDB091F4-E57F-11D3-B5CC-0050E46032777",
        "{BDB091F4-E57F-11D3-B5CC-0050E4603277}"}) {
    ScopedCF<CFStringRef> string(CFStringCreateWithCString(nullptr, text, kCFStringEncodingASCII));
    EXPECT_EQ(CFUUIDCreateFromString(nullptr, string.get()), nullptr) << text;
  }
  // Leaving out all the hyphens is accepted, unlike misplacing one.
  ScopedCF<CFUUIDRef> compact(
      CFUUIDCreateFromString(nullptr, CFSTR("BDB091F4E57F11D3B5CC0050E4603277")));
  EXPECT_TRUE(compact);
}

TEST(UUID, ConstantsAreSharedAndTheGenericInterfaceHasItsValue) {
  EXPECT_EQ(IUnknownUUID, IUnknownUUID);
  ScopedCF<CFStringRef> text(CFUUIDCreateString(nullptr, IUnknownUUID));
  EXPECT_TRUE(CFEqual(text.get(), CFSTR("00000000-0000-0000-C000-000000000046")));
  ScopedCF<CFUUIDRef> parsed(
      CFUUIDCreateFromString(nullptr, CFSTR("00000000-0000-0000-C000-000000000046")));
  EXPECT_TRUE(CFEqual(parsed.get(), IUnknownUUID));
}

TEST(UUID, RandomIdentifiersAreVersionFourAndDiffer) {
  ScopedCF<CFUUIDRef> a(CFUUIDCreate(nullptr));
  ScopedCF<CFUUIDRef> b(CFUUIDCreate(nullptr));
  EXPECT_FALSE(CFEqual(a.get(), b.get()));
  const CFUUIDBytes bytes = CFUUIDGetUUIDBytes(a.get());
  EXPECT_EQ(bytes.byte6 >> 4, 4);
  // The top two bits of byte8 are binary 10, the standard variant; 0xB5 >> 6, for example, is 2.
  EXPECT_EQ(bytes.byte8 >> 6, 2);
}

}  // namespace
