// PanePlugin, the owner of a loaded pane: each reference is released once, the pane interface
// before the instance, however the owner is moved, reset or destroyed.
#include "host/dialog/pane-plugins.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vq::host {
namespace {

// What the fakes were asked to release, in order ("pane A", "instance A").
std::vector<std::string>& Released() {
  static std::vector<std::string> released;
  return released;
}
std::map<const void*, std::string>& Names() {
  static std::map<const void*, std::string> names;
  return names;
}

ULONG ReleaseInstance(void* instance) {
  Released().push_back("instance " + Names()[instance]);
  return 0;
}

OSStatus ReleasePane(PMPlugInHeaderInterface** object) {
  Released().push_back("pane " + Names()[*object]);
  *object = nullptr;  // as the framework's Release does
  return 0;
}

// An instance record and its pane interface as a factory hands them out, logging releases.
struct FakePlugin {
  explicit FakePlugin(const std::string& name) {
    instance.table.Release = ReleaseInstance;
    paneTable.Release = ReleasePane;
    pane.vtable = &paneTable;
    pane.refCount = 1;
    Names()[&instance] = name;
    Names()[&pane] = name;
  }
  struct Instance {
    IUnknownVTbl* vtable = &table;
    IUnknownVTbl table{};
  } instance;
  PMPDEInterfaceTable paneTable{};
  PMPlugInHeaderInterface pane{};

  PanePlugin Owner(const std::string& bundle) { return PanePlugin(bundle, &instance, &pane); }
};

class PanePluginTest : public ::testing::Test {
 protected:
  void SetUp() override { Released().clear(); }
  FakePlugin a_{"A"};
  FakePlugin b_{"B"};
};

using Log = std::vector<std::string>;

TEST_F(PanePluginTest, ReleasesThePaneThenTheInstanceOnce) {
  {
    PanePlugin plugin = a_.Owner("APDE");
    EXPECT_EQ(plugin.bundleName(), "APDE");
    EXPECT_EQ(plugin.pane(), &a_.pane);
    plugin.reset();
    EXPECT_EQ(Released(), (Log{"pane A", "instance A"}));
    EXPECT_EQ(plugin.pane(), nullptr);
    plugin.reset();
  }
  EXPECT_EQ(Released(), (Log{"pane A", "instance A"}));
}

TEST_F(PanePluginTest, MovesHandOverOneOwnership) {
  {
    PanePlugin first = a_.Owner("APDE");
    PanePlugin second(std::move(first));
    EXPECT_EQ(first.pane(), nullptr);  // NOLINT(bugprone-use-after-move)
    first.reset();                     // the moved-from owner releases nothing
    EXPECT_TRUE(Released().empty());
    EXPECT_EQ(second.bundleName(), "APDE");

    PanePlugin third = b_.Owner("BPDE");
    third = std::move(second);  // third's own plug-in goes first
    EXPECT_EQ(Released(), (Log{"pane B", "instance B"}));
    EXPECT_EQ(third.pane(), &a_.pane);
    EXPECT_EQ(third.bundleName(), "APDE");
  }
  EXPECT_EQ(Released(), (Log{"pane B", "instance B", "pane A", "instance A"}));
}

TEST_F(PanePluginTest, WithoutAPaneOnlyTheInstanceIsReleased) {
  { const PanePlugin plugin("APDE", &a_.instance, nullptr); }
  EXPECT_EQ(Released(), (Log{"instance A"}));
}

}  // namespace
}  // namespace vq::host
