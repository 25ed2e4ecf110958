// Reading on several threads: the report is the same byte for byte as on one thread,
// whatever the threads and wherever the blocks cut the log.
#include <random>

#include "tests/usagestat/random_log.h"
#include "tests/usagestat/usage_fixture.h"

namespace {

using usage_test::run_qvstat;
using usage_test::ScratchDir;
using usage_test::between;
using usage_test::random_log;

// QV_THREADS and the block size for the runs of a test, put back afterwards.
class UsageThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    const UsageDate today = {2026, 12, 22};
    const UsageTime now = {8, 0, 0, 0};
    usage_set_now(&today, &now);
  }
  void TearDown() override {
    usage_set_baseline(false);
    unsetenv("QV_THREADS");
    usage_set_block_size(0);
    usage_set_now(nullptr, nullptr);
  }

  static std::string report(const std::vector<std::string>& args, const char* threads, int64_t block) {
    setenv("QV_THREADS", threads, 1);
    usage_set_block_size(block);
    usage_test::RunResult r = run_qvstat(args);
    EXPECT_EQ(r.status, 0);
    return r.output;
  }
};


TEST_F(UsageThreads, RandomLogsReportTheSameWithEveryBlockSize) {
  std::mt19937 rng(20261222);
  // Blocks of 1 byte make every position of every line a block boundary (on the
  // first, shorter logs: each block costs a read). Small odd sizes cut lines at every
  // place too, as lines differ in length; around 255 a block's last line is read past
  // the block for its whole piece; 0 is the size QV_THREADS gives.
  const int64_t blocks[] = {1, 3, 17, 64, 254, 255, 256, 1000, 4099, 0};
  for (int round = 0; round < 16; round++) {
    ScratchDir dir;
    std::string path = dir.write("usage.log", random_log(&rng, between(&rng, 1, round < 4 ? 40 : 300)));
    for (const char* filter : {"", "/3"}) {
      std::vector<std::string> args = {path};
      if (*filter != '\0') args.push_back(filter);
      std::string one = report(args, "1", 0);
      for (int64_t block : blocks) {
        if (block == 1 && round >= 4) continue;
        for (const char* threads : {"2", "5"}) {
          EXPECT_EQ(report(args, threads, block), one)
              << "round " << round << ", " << threads << " threads, blocks of " << block << " " << filter;
        }
      }
      // The baseline width of the byte searches reads the same, on one thread and on several.
      usage_set_baseline(true);
      EXPECT_EQ(report(args, "1", 0), one) << "round " << round << ", baseline width " << filter;
      EXPECT_EQ(report(args, "3", 17), one) << "round " << round << ", baseline width, 3 threads " << filter;
      usage_set_baseline(false);
    }
  }
}

TEST_F(UsageThreads, ACtrlZInALaterBlockEndsTheLog) {
  std::string line = "10:00:00 12-22-26  Receive Z F.ZIP (1K)  00:00:01\r\n";
  std::string before, after;
  for (int i = 0; i < 50; i++) before += line;
  for (int i = 0; i < 500; i++) after += line;
  ScratchDir dir;
  std::string log = dir.write("z.log", before + "\x1a" + after);
  std::string whole = report({dir.write("before.log", before)}, "1", 0);
  for (const char* threads : {"1", "2", "8"}) {
    for (int64_t block : {int64_t{1}, int64_t{100}, int64_t{0}}) {
      EXPECT_EQ(report({log}, threads, block), whole) << threads << " threads, blocks of " << block;
    }
  }
  // In the rest of an over-long line, too.
  std::string cut = dir.write("long.log", before + "9" + std::string(1000, 'x') + "\x1a" + "\r\n" + after);
  EXPECT_EQ(report({cut}, "4", 64), report({cut}, "1", 0));
  EXPECT_EQ(report({cut}, "4", 64), whole);
}

// A pipe cannot be cut into blocks: it is read on one thread whatever QV_THREADS says.
TEST_F(UsageThreads, APipeIsReadAsAFileIs) {
  ScratchDir dir;
  std::mt19937 rng(11);
  std::string path = dir.write("usage.log", random_log(&rng, 300));
  std::string one = report({path}, "1", 0);
  std::string command = "cat '" + path + "' | QV_THREADS=4 '" + QV_BIN_DIR + "/qvstat' /dev/stdin";
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string piped;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) piped.append(buf, n);
  EXPECT_EQ(pclose(p), 0);
  EXPECT_EQ(piped, one);
}

// Values that are not a count read as unset (one thread for a small log); a count
// past the most is cut to it.
TEST_F(UsageThreads, EveryQvThreadsValueGivesTheSameReport) {
  ScratchDir dir;
  std::mt19937 rng(7);
  std::string path = dir.write("usage.log", random_log(&rng, 200));
  std::string one = report({path}, "1", 0);
  for (const char* value : {"", "0", "-3", "four", "4x", "64", "99999999999999999999"}) {
    EXPECT_EQ(report({path}, value, 0), one) << "QV_THREADS=" << value;
  }
}

}  // namespace
