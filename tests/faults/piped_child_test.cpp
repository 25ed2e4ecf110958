// The piped-child helper itself: a child that ends without reading its input leaves
// the test process alive and its status to the test; one that reads everything gets
// all of it, however large, while its output is read.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "piped_child.h"

namespace {

// More than a pipe holds, so that some of it can only be fed after the fork.
const std::string LARGE(1 << 20, 'x');

TEST(PipedChild, AChildThatEndsAtOnceLeavesTheTestAliveWithItsStatus) {
  // In a child of its own, so that a SIGPIPE would show as this test's failure, with
  // the signal named, instead of ending the whole test program.
  for (const std::string& input : {std::string(), std::string("1AS"), LARGE}) {
    SCOPED_TRACE(std::to_string(input.size()) + " bytes of input");
    EXPECT_EXIT(
        {
          PipedRun r = piped_run(input, [] { _exit(3); });
          _exit(r.status == 3 && r.signal == 0 && r.out.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}

TEST(PipedChild, AChildThatReadsPartOfItsInputThenEndsGivesItsStatusAndOutput) {
  PipedRun r = piped_run(LARGE, [] {
    char buf[100];
    ssize_t n = read(0, buf, sizeof buf);
    (void)!write(1, buf, n > 0 ? static_cast<size_t>(n) : 0);
    (void)!write(2, "gone\n", 5);
    _exit(5);
  });
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.out, LARGE.substr(0, 100));
  EXPECT_EQ(r.err, "gone\n");
}

TEST(PipedChild, AChildEndedByASignalReportsTheSignal) {
  PipedRun r = piped_run("1AS", [] { raise(SIGTERM); });
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(r.signal, SIGTERM);
}

// Input and output both larger than their pipes: fed and read at once, neither waits.
TEST(PipedChild, AllTheInputReachesAChildThatReadsItAll) {
  PipedRun r = piped_run(LARGE, [] { execlp("cat", "cat", static_cast<char*>(nullptr)); });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.size(), LARGE.size());
  EXPECT_EQ(r.out, LARGE);
}

// The program under test is started as a shell would: SIGPIPE at its default, even
// though the test process ignores it.
TEST(PipedChild, TheChildHasSigpipeAtItsDefault) {
  PipedRun r = piped_run("", [] {
    struct sigaction now = {};
    sigaction(SIGPIPE, nullptr, &now);
    _exit(now.sa_handler == SIG_DFL ? 0 : 1);
  });
  EXPECT_EQ(r.status, 0);
  struct sigaction here = {};
  sigaction(SIGPIPE, nullptr, &here);
  EXPECT_EQ(here.sa_handler, SIG_IGN);
}

// Input that all fits goes into the pipe before the fork: the parent's end is closed
// and the child reads it and then the end of input.
TEST(PipedChild, SmallInputIsInThePipeBeforeTheChildRuns) {
  PipedChild c = spawn_piped([] { execlp("cat", "cat", static_cast<char*>(nullptr)); }, false, "1AS");
  EXPECT_EQ(c.in, -1);
  EXPECT_EQ(c.unfed, "");
  PipedRun r = piped_finish(&c);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "1AS");
}

}  // namespace
