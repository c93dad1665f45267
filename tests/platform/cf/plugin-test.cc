// The plug-in host: two bundles whose internal functions share names are loaded into one
// process through their factories and answer each with its own behaviour; other types and
// interfaces give nothing; instance counts follow the instances' lifetimes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/cf/cf.h"
#include "tests/platform/cf/plugin/test-plugin-interface.h"

namespace {

using vq::ScopedCF;

// Creates the bundles in VQ_TEST_PLUGIN_DIR once for the suite, then acts as a host: it finds
// factories for a type, creates instances, calls through their function tables and releases them.
// UUID turns ID text into an owned object, and TableOf gets from an instance to its functions. The
// bundle array is shared by the tests, while the IDs are rebuilt for each one. Instance counts
// belong to a factory and outlast a test, so a test that creates an instance has to release it or
// later count checks would fail.
ScopedCF<CFUUIDRef> UUID(const char* text) {
  ScopedCF<CFStringRef> string(CFStringCreateWithCString(nullptr, text, kCFStringEncodingASCII));
  return ScopedCF<CFUUIDRef>(CFUUIDCreateFromString(nullptr, string.get()));
}

// An instance pointer addresses a struct whose first member is the table pointer, so one
// dereference reaches the table. This holds only while the table stays the first member of the
// plug-in's Instance.
const TestPlugInInterface* TableOf(void* instance) {
  return *static_cast<const TestPlugInInterface* const*>(instance);
}

// No test registers Alpha's or Beta's factory by hand; they all rely on the bundles created in
// SetUpTestSuite.
class PlugInHost : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ScopedCF<CFStringRef> path(
        CFStringCreateWithCString(nullptr, VQ_TEST_PLUGIN_DIR, kCFStringEncodingUTF8));
    ScopedCF<CFURLRef> folder(
        CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, true));
    // The array comes from a Create call, so the suite owns it until TearDownTestSuite releases
    // it.
    bundles_ = CFBundleCreateBundlesFromDirectory(nullptr, folder.get(), CFSTR("plugin"));
  }
  static void TearDownTestSuite() { CFRelease(bundles_); }

  // Static because SetUpTestSuite fills it before any fixture object exists.
  static CFArrayRef bundles_;
  ScopedCF<CFUUIDRef> type_ = UUID(VQ_TEST_PLUGIN_TYPE);
  ScopedCF<CFUUIDRef> alpha_ = UUID(VQ_TEST_ALPHA_FACTORY);
  ScopedCF<CFUUIDRef> beta_ = UUID(VQ_TEST_BETA_FACTORY);
};

CFArrayRef PlugInHost::bundles_ = nullptr;

TEST_F(PlugInHost, FindsBothFactoriesOfTheType) {
  ASSERT_EQ(CFArrayGetCount(bundles_), 2);
  ScopedCF<CFArrayRef> factories(CFPlugInFindFactoriesForPlugInType(type_.get()));
  // Stops the test here on a wrong count, because the ranges below cover indexes 0 and 1.
  ASSERT_EQ(CFArrayGetCount(factories.get()), 2);
  EXPECT_TRUE(CFArrayContainsValue(factories.get(), CFRangeMake(0, 2), alpha_.get()));
  EXPECT_TRUE(CFArrayContainsValue(factories.get(), CFRangeMake(0, 2), beta_.get()));
  ScopedCF<CFArrayRef> in_alpha(CFPlugInFindFactoriesForPlugInTypeInPlugIn(
      type_.get(), CFBundleGetBundleWithIdentifier(CFSTR("orvane.test.Alpha"))));
  ASSERT_EQ(CFArrayGetCount(in_alpha.get()), 1);
  EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(in_alpha.get(), 0), alpha_.get()));
}

TEST_F(PlugInHost, EachPlugInAnswersWithItsOwnBehaviour) {
  std::map<std::string, int> answers;
  // The counts checked in this loop are instances, not references: QueryInterface raises the
  // reference count to 2, yet the factory's count stays 1. It falls to 0 only with the second
  // Release, which destroys the instance.
  for (CFUUIDRef factory : {alpha_.get(), beta_.get()}) {
    void* instance = CFPlugInInstanceCreate(nullptr, factory, type_.get());
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(VQPlugInGetInstanceCountForFactory(factory), 1);
    void* itf = nullptr;
    // The temporary UUID lives until the end of this statement, which is enough because the bytes
    // are held by value.
    const CFUUIDBytes iid = CFUUIDGetUUIDBytes(UUID(VQ_TEST_INTERFACE).get());
    ASSERT_EQ(TableOf(instance)->QueryInterface(instance, iid, &itf), S_OK);
    // The plug-in serves both of its interfaces from one object, so the query returns the same
    // pointer.
    ASSERT_EQ(itf, instance);
    ScopedCF<CFStringRef> name(CFUUIDCreateString(nullptr, factory));
    char text[64];
    CFStringGetCString(name.get(), text, sizeof text, kCFStringEncodingASCII);
    answers[text] = TableOf(itf)->Answer(itf);
    TableOf(itf)->Release(itf);
    EXPECT_EQ(VQPlugInGetInstanceCountForFactory(factory), 1);
    TableOf(instance)->Release(instance);
    EXPECT_EQ(VQPlugInGetInstanceCountForFactory(factory), 0);
  }
  // A key that is absent from the map reads as 0, so an ID whose text differs from the macro's
  // fails here too.
  EXPECT_EQ(answers[VQ_TEST_ALPHA_FACTORY], 1);
  EXPECT_EQ(answers[VQ_TEST_BETA_FACTORY], 2);
  EXPECT_TRUE(
      CFBundleIsExecutableLoaded(CFBundleGetBundleWithIdentifier(CFSTR("orvane.test.Alpha"))));
}

TEST_F(PlugInHost, GenericInterfaceRaisesTheCountOtherInterfacesGiveNothing) {
  void* instance = CFPlugInInstanceCreate(nullptr, alpha_.get(), type_.get());
  ASSERT_NE(instance, nullptr);
  // Starts as a non-null value that is no real pointer, so the checks prove that QueryInterface
  // wrote it.
  void* itf = reinterpret_cast<void*>(1);
  EXPECT_EQ(TableOf(instance)->QueryInterface(instance, CFUUIDGetUUIDBytes(IUnknownUUID), &itf),
            S_OK);
  EXPECT_EQ(itf, instance);
  // Creation gives one reference and the query a second, so this Release returns 1 and the
  // instance lives on.
  EXPECT_EQ(TableOf(instance)->Release(instance), 1u);
  ScopedCF<CFUUIDRef> other = UUID("11111111-2222-3333-4444-555555555555");
  // A refused interface must clear the output and add no reference; the last Release below
  // returning 0 confirms the latter.
  EXPECT_EQ(TableOf(instance)->QueryInterface(instance, CFUUIDGetUUIDBytes(other.get()), &itf),
            static_cast<HRESULT>(0x80000004));
  EXPECT_EQ(itf, nullptr);
  EXPECT_EQ(TableOf(instance)->Release(instance), 0u);
}

TEST_F(PlugInHost, AnotherTypeOrAnUnknownFactoryGivesNothing) {
  ScopedCF<CFUUIDRef> other = UUID("11111111-2222-3333-4444-555555555555");
  EXPECT_EQ(CFPlugInInstanceCreate(nullptr, alpha_.get(), other.get()), nullptr);
  EXPECT_EQ(CFPlugInInstanceCreate(nullptr, other.get(), type_.get()), nullptr);
  EXPECT_EQ(VQPlugInGetInstanceCountForFactory(alpha_.get()), 0);
  ScopedCF<CFArrayRef> none(CFPlugInFindFactoriesForPlugInType(other.get()));
  EXPECT_EQ(CFArrayGetCount(none.get()), 0);
  // The factory itself also refuses a type it does not make.
  auto* factory = reinterpret_cast<CFPlugInFactoryFunction>(CFBundleGetFunctionPointerForName(
      CFBundleGetBundleWithIdentifier(CFSTR("orvane.test.Beta")), CFSTR("TestPlugInFactory")));
  ASSERT_NE(factory, nullptr);
  // Calls the exported function directly, so the null comes from the factory's own type
  // comparison, which runs before an instance is made or counted.
  EXPECT_EQ(factory(nullptr, other.get()), nullptr);
  EXPECT_EQ(VQPlugInGetInstanceCountForFactory(beta_.get()), 0);
}

TEST_F(PlugInHost, InstanceCountsNeverGoBelowZero) {
  CFPlugInAddInstanceForFactory(beta_.get());
  CFPlugInAddInstanceForFactory(beta_.get());
  EXPECT_EQ(VQPlugInGetInstanceCountForFactory(beta_.get()), 2);
  // Two adds and three removes: the count goes 2, 1, 0 and then stays at 0.
  for (int i = 0; i < 3; ++i) CFPlugInRemoveInstanceForFactory(beta_.get());
  EXPECT_EQ(VQPlugInGetInstanceCountForFactory(beta_.get()), 0);
}

TEST_F(PlugInHost, FactoriesRegisteredAtRunTime) {
  ScopedCF<CFUUIDRef> factory = UUID("22222222-3333-4444-5555-666666666666");
  // Static so that the lambda can reach it without a capture; a capturing lambda would not convert
  // to a plain function pointer.
  static int calls = 0;
  CFPlugInFactoryFunction function = [](CFAllocatorRef, CFUUIDRef) -> void* {
    ++calls;
    return nullptr;
  };
  ASSERT_TRUE(CFPlugInRegisterFactoryFunction(factory.get(), function));
  EXPECT_FALSE(CFPlugInRegisterFactoryFunction(alpha_.get(), function));  // taken by Alpha
  // Two steps are needed: the ID is tied to its function first, then to the type it may be asked
  // for.
  ASSERT_TRUE(CFPlugInRegisterPlugInType(factory.get(), type_.get()));
  CFPlugInInstanceCreate(nullptr, factory.get(), type_.get());
  EXPECT_EQ(calls, 1);
  // Also keeps this factory out of the other tests: FindsBothFactoriesOfTheType expects exactly
  // two for the type.
  EXPECT_TRUE(CFPlugInUnregisterFactory(factory.get()));
  EXPECT_EQ(CFPlugInInstanceCreate(nullptr, factory.get(), type_.get()), nullptr);
  EXPECT_EQ(calls, 1);
}

}  // namespace
