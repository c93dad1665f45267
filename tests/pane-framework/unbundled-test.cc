// The shell when the pane's bundle is not registered (its own program, so that no other test
// has registered it): no factory instance, and Prologue leaves the title argument untouched.
#include <gtest/gtest.h>

#include "pane-framework/shell-internal.h"
#include "platform/cf/cf.h"
#include "tests/pane-framework/stub-pane.h"
#include "tests/pane-framework/test-support.h"

namespace {

TEST(Unbundled, TheFactoryNeedsItsBundle) {
  vq::ScopedCF<CFUUIDRef> type(
      CFUUIDCreateFromString(kCFAllocatorDefault, CFSTR(kVQPDEPlugInTypeString)));
  vq::ScopedCF<CFUUIDRef> factory(
      CFUUIDCreateFromString(kCFAllocatorDefault, CFSTR("5A0C31E2-7D0B-4C1F-9F55-0B9D3E6A2C11")));
  EXPECT_EQ(PDEPluginFactory(kCFAllocatorDefault, type.get()), nullptr);
  EXPECT_EQ(VQPlugInGetInstanceCountForFactory(factory.get()), 0);
}

TEST(Unbundled, PrologueWithoutATitleLeavesTheTitleArgumentAlone) {
  PMPDEContext context = nullptr;
  CFStringRef title = CFSTR("caller's");
  CFStringRef kind = nullptr;
  UInt32 width = 0;
  ASSERT_EQ(vq::pane::Prologue(&context, nullptr, &kind, &title, &width, nullptr), noErr);
  EXPECT_EQ(vq::pane_test::Text(title), "caller's");
  EXPECT_EQ(context->title, nullptr);
  EXPECT_EQ(context->bundle, nullptr);
  EXPECT_EQ(vq::pane_test::Text(kind), vq::pane_test::kStubBundleIdentifier);
  EXPECT_EQ(width, 500U);
  EXPECT_EQ(vq::pane::Terminate(context, noErr), noErr);
}

}  // namespace
