// UniqueFd against the kernel's own view of a pipe: the read end sees end of file exactly when
// the last write end is closed, so each case shows whether the owner closed what it held.
#include "owners/unique-fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

using vq::UniqueFd;

// A pipe whose read end (not owned by the case) tells whether the write end is still open.
class Pipe {
 public:
  Pipe() {
    int ends[2] = {-1, -1};
    EXPECT_EQ(pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
    read_ = UniqueFd(ends[0]);
    write_ = ends[1];
  }
  // The write end, for an owner under test to take.
  int write_end() const { return write_; }
  // True while some descriptor of the write end is open: a read then finds no data rather than
  // end of file.
  bool WriterOpen() const {
    char byte = 0;
    const ssize_t got = read(read_.get(), &byte, 1);
    return got < 0 && errno == EAGAIN;
  }

 private:
  UniqueFd read_;
  int write_ = -1;
};

TEST(UniqueFdTest, ClosesWhatItHoldsWhenItGoes) {
  Pipe pipe;
  {
    const UniqueFd owner(pipe.write_end());
    EXPECT_TRUE(owner);
    EXPECT_EQ(owner.get(), pipe.write_end());
    EXPECT_TRUE(pipe.WriterOpen());
  }
  EXPECT_FALSE(pipe.WriterOpen());
}

TEST(UniqueFdTest, ReleaseGivesUpWithoutClosing) {
  Pipe pipe;
  int released = -1;
  {
    UniqueFd owner(pipe.write_end());
    released = owner.release();
    EXPECT_FALSE(owner);
    EXPECT_EQ(owner.get(), -1);
  }
  EXPECT_EQ(released, pipe.write_end());
  EXPECT_TRUE(pipe.WriterOpen());
  close(released);
  EXPECT_FALSE(pipe.WriterOpen());
}

TEST(UniqueFdTest, ResetClosesTheFormerAndTakesTheNew) {
  Pipe first;
  Pipe second;
  UniqueFd owner(first.write_end());
  owner.reset(second.write_end());
  EXPECT_FALSE(first.WriterOpen());
  EXPECT_TRUE(second.WriterOpen());
  owner.reset();
  EXPECT_FALSE(owner);
  EXPECT_FALSE(second.WriterOpen());
  owner.reset();  // nothing held: nothing to close
  EXPECT_FALSE(owner);
}

TEST(UniqueFdTest, MovesHandOverOneOwnership) {
  Pipe first;
  Pipe second;
  UniqueFd a(first.write_end());
  UniqueFd b(std::move(a));
  EXPECT_FALSE(a);  // NOLINT(bugprone-use-after-move): a moved-from owner is empty
  EXPECT_EQ(b.get(), first.write_end());
  a.reset();  // the moved-from owner closes nothing
  EXPECT_TRUE(first.WriterOpen());

  UniqueFd c(second.write_end());
  c = std::move(b);  // c's own descriptor goes, b's comes
  EXPECT_FALSE(second.WriterOpen());
  EXPECT_TRUE(first.WriterOpen());
  EXPECT_EQ(c.get(), first.write_end());

  UniqueFd& same = c;
  c = std::move(same);  // moving onto itself keeps it
  EXPECT_TRUE(first.WriterOpen());
  c.reset();
  EXPECT_FALSE(first.WriterOpen());
}

TEST(UniqueFdTest, CloseReportsAndEmpties) {
  Pipe pipe;
  UniqueFd owner(pipe.write_end());
  EXPECT_TRUE(owner.Close());
  EXPECT_FALSE(owner);
  EXPECT_FALSE(pipe.WriterOpen());
  EXPECT_TRUE(owner.Close());  // nothing held is nothing to fail

  // A descriptor that is not open: the close fails and the owner is empty all the same.
  int ends[2] = {-1, -1};
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  close(ends[0]);
  UniqueFd stale(ends[1]);
  close(ends[1]);
  EXPECT_FALSE(stale.Close());
  EXPECT_FALSE(stale);
}

}  // namespace
