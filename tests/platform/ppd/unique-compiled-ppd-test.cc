// UniqueCompiledPPD closes each context it opens exactly once. Every open context holds the
// parsed model of its file; with the parse cache cleared, the model's holders are exactly the
// open contexts, so its use count tells how many are open.
#include "platform/ppd/unique-compiled-ppd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/ppd/ppd-cache.h"
#include "tests/platform/ppd/ppd-test-support.h"

namespace {

using vq::ppd::UniqueCompiledPPD;
using vq::testing::FromPascal;
using vq::testing::PrinterInfo;

class UniqueCompiledPPDTest : public ::testing::Test {
 protected:
  // Starts watching the model that the contexts open so far share: from here on only they
  // hold it, and the next open parses the file again.
  void Watch() {
    model_ = vq::ppd::GetCachedModel(VQ_T4410_PPD_PATH);
    vq::ppd::ClearCache();
  }
  // Opens the T4410's PPD into ppd and watches its model.
  void OpenWatched(UniqueCompiledPPD& ppd) {
    ASSERT_EQ(ppd.Open(info_.get()), noErr);
    Watch();
  }
  // The number of contexts open on the watched model.
  long OpenContexts() const { return model_.use_count(); }

  PrinterInfo info_{VQ_T4410_PPD_PATH};
  std::weak_ptr<const vq::ppd::Model> model_;
};

TEST_F(UniqueCompiledPPDTest, OpensFromTheTicketAndClosesWhenItGoes) {
  {
    UniqueCompiledPPD ppd;
    EXPECT_FALSE(ppd);
    OpenWatched(ppd);
    EXPECT_TRUE(ppd);
    EXPECT_EQ(ppd.printerInfo(), info_.get());
    EXPECT_EQ(FromPascal(ppd.fileSpec().bytes), "orvane-t4410.ppd");
    EXPECT_EQ(OpenContexts(), 1);
  }
  EXPECT_EQ(OpenContexts(), 0);
}

TEST_F(UniqueCompiledPPDTest, MovesHandOverOneContext) {
  UniqueCompiledPPD a;
  UniqueCompiledPPD b;
  ASSERT_EQ(a.Open(info_.get()), noErr);
  ASSERT_EQ(b.Open(info_.get()), noErr);
  Watch();
  EXPECT_EQ(OpenContexts(), 2);

  UniqueCompiledPPD c(std::move(a));
  EXPECT_FALSE(a);  // NOLINT(bugprone-use-after-move): a moved-from owner is empty
  EXPECT_EQ(c.printerInfo(), info_.get());
  EXPECT_EQ(FromPascal(c.fileSpec().bytes), "orvane-t4410.ppd");
  a.Close();  // the moved-from owner closes nothing
  EXPECT_EQ(OpenContexts(), 2);

  const PPDContextViel moved = c.get();
  b = std::move(c);  // b's own context is closed, c's is b's now
  EXPECT_EQ(OpenContexts(), 1);
  EXPECT_EQ(b.get(), moved);
  EXPECT_FALSE(c);  // NOLINT(bugprone-use-after-move)

  b.Close();
  EXPECT_EQ(OpenContexts(), 0);
  b.Close();  // a second close has nothing left to close
  EXPECT_FALSE(b);
}

TEST_F(UniqueCompiledPPDTest, AnotherOpenClosesTheFormerContext) {
  UniqueCompiledPPD ppd;
  OpenWatched(ppd);
  const std::weak_ptr<const vq::ppd::Model> first = model_;
  OpenWatched(ppd);  // the same file, parsed again since the cache was cleared
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(OpenContexts(), 1);

  // A failed open leaves nothing open, the former context included.
  PrinterInfo missing("/nonexistent/printer.ppd");
  EXPECT_EQ(ppd.Open(missing.get()), kPPDFileErr);
  EXPECT_FALSE(ppd);
  EXPECT_EQ(OpenContexts(), 0);
}

}  // namespace
