// The table of the pane plug-ins against the rules it must keep and against the bundles the
// build assembled from it: names, identifiers and factories unique, and each bundle's Info.plist
// naming the pane's executable, identifier and one factory of the pane plug-in type.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bundles/pane-bundles.h"
#include "pane-framework/plugin-interface.h"
#include "platform/cf/cf.h"

namespace {

using vq::ScopedCF;

// Turns every outcome into text, so a missing or mistyped Info.plist value fails a comparison with
// a readable message. Null is tested first because CFGetTypeID must not be given null.
std::string Text(CFTypeRef value) {
  if (value == nullptr || CFGetTypeID(value) != CFStringGetTypeID()) return "(not a string)";
  char buffer[256];
  if (!CFStringGetCString(static_cast<CFStringRef>(value), buffer, sizeof buffer,
                          kCFStringEncodingUTF8)) {
    return "(too long)";
  }
  return buffer;
}

TEST(PaneTable, NamesIdentifiersAndFactoriesAreUniqueAndFactoriesAreUUIDs) {
  std::set<std::string> names, identifiers, factories;
  for (const VQPaneBundle& pane : kVQPaneBundles) {
    // Inserting into a set reports false in second when the value is already there, which is how a
    // duplicate is caught and named.
    EXPECT_TRUE(names.insert(pane.bundleName).second) << pane.bundleName;
    EXPECT_TRUE(identifiers.insert(pane.identifier).second) << pane.identifier;
    ScopedCF<CFStringRef> text(
        CFStringCreateWithCString(kCFAllocatorDefault, pane.factoryUUID, kCFStringEncodingUTF8));
    ScopedCF<CFUUIDRef> uuid(CFUUIDCreateFromString(kCFAllocatorDefault, text.get()));
    // Malformed text gives a null UUID; stopping here keeps it from reaching CFUUIDCreateString.
    ASSERT_TRUE(uuid) << pane.factoryUUID;
    // Stored in the text form the platform writes, so that the bundle's keys compare as text.
    ScopedCF<CFStringRef> canonical(CFUUIDCreateString(kCFAllocatorDefault, uuid.get()));
    // The platform writes upper-case hexadecimal with dashes, so a lower-case entry would parse
    // above but fail here.
    EXPECT_EQ(Text(canonical.get()), pane.factoryUUID);
    EXPECT_TRUE(factories.insert(Text(canonical.get())).second) << pane.factoryUUID;
  }
  // The plug-in type has an identifier of its own, which no factory may reuse.
  EXPECT_FALSE(factories.count(kVQPDEPlugInTypeString));
}

// Needs no state: each entry of the pane table becomes one run of the test.
class PaneBundleTest : public testing::TestWithParam<VQPaneBundle> {};

TEST_P(PaneBundleTest, InfoPlistNamesThePaneAndItsOneFactory) {
  const VQPaneBundle& pane = GetParam();
  const std::string path = std::string(VQ_PANE_TEST_PLUGINS) + "/" + pane.bundleName + ".plugin";
  ScopedCF<CFURLRef> url(CFURLCreateFromFileSystemRepresentation(
      kCFAllocatorDefault, reinterpret_cast<const UInt8*>(path.c_str()),
      static_cast<CFIndex>(path.size()), true));
  ScopedCF<CFBundleRef> bundle(CFBundleCreate(kCFAllocatorDefault, url.get()));
  // Everything below reads from the bundle, so a missing one ends the test here.
  ASSERT_TRUE(bundle) << path;
  EXPECT_EQ(Text(CFBundleGetIdentifier(bundle.get())), pane.identifier);
  for (CFStringRef key : {CFSTR("CFBundleExecutable"), CFSTR("CFBundleName")}) {
    EXPECT_EQ(Text(CFBundleGetValueForInfoDictionaryKey(bundle.get(), key)), pane.bundleName);
  }

  // Obtained by a Get function and so borrowed: it is valid while bundle lives and must not be
  // released, hence no ScopedCF.
  auto factories = static_cast<CFDictionaryRef>(
      CFBundleGetValueForInfoDictionaryKey(bundle.get(), CFSTR("CFPlugInFactories")));
  ASSERT_NE(factories, nullptr);
  // One entry in all, together with the lookup by this pane's own identifier below, proves that no
  // other factory is listed.
  ASSERT_EQ(CFDictionaryGetCount(factories), 1);
  ScopedCF<CFStringRef> factory(
      CFStringCreateWithCString(kCFAllocatorDefault, pane.factoryUUID, kCFStringEncodingUTF8));
  // The value is the name of the function to call, the same for each bundle. An absent key comes
  // back as null, which Text turns into a mismatch.
  EXPECT_EQ(Text(CFDictionaryGetValue(factories, factory.get())), "PDEPluginFactory");

  auto types = static_cast<CFDictionaryRef>(
      CFBundleGetValueForInfoDictionaryKey(bundle.get(), CFSTR("CFPlugInTypes")));
  ASSERT_NE(types, nullptr);
  ASSERT_EQ(CFDictionaryGetCount(types), 1);
  // Here the direction is reversed: the key is the plug-in type and the value an array of the
  // factories that make it.
  auto ofType = static_cast<CFArrayRef>(CFDictionaryGetValue(types, CFSTR(kVQPDEPlugInTypeString)));
  ASSERT_NE(ofType, nullptr);
  ASSERT_EQ(CFArrayGetCount(ofType), 1);
  EXPECT_EQ(Text(CFArrayGetValueAtIndex(ofType, 0)), pane.factoryUUID);
}

INSTANTIATE_TEST_SUITE_P(Panes, PaneBundleTest, testing::ValuesIn(kVQPaneBundles),
                         [](const testing::TestParamInfo<VQPaneBundle>& param) {
                           // GoogleTest accepts only letters, digits and underscores in such
                           // names, so bundle names must keep to these.
                           return std::string(param.param.bundleName);
                         });

}  // namespace
