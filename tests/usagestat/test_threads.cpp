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
class UsageThreads : public usage_test::FixedNow {
 protected:
  void TearDown() override {
    usage_set_baseline(false);
    FixedNow::TearDown();
  }

  static std::string report(const std::vector<std::string>& args, const char* threads, int64_t block) {
    setenv("QV_THREADS", threads, 1);
    usage_set_block_size(block);
    usage_test::RunResult r = run_qvstat(args);
    EXPECT_EQ(r.status, 0);
    return r.output;
  }
};


// The block sizes the random logs are cut into. Blocks of 1 byte make every position
// of every line a block boundary. Small odd sizes cut lines at every place too, as lines
// differ in length; around 255 a block's last line is read past the block for its whole
// piece; 0 is the size QV_THREADS gives.
const int64_t BLOCKS[] = {1, 3, 17, 64, 254, 255, 256, 1000, 4099, 0};
// 16 random logs: the first 4 short (up to 40 lines), the others up to 300 lines.
constexpr int RANDOM_LOGS = 16;
constexpr int SHORT_LOGS = 4;

// Calls check(args, one, round, filtered) for every random log read with and without
// a day filter: args are qvstat's arguments, one the report of one thread.
template <typename Check>
void for_each_random_log(Check check) {
  std::mt19937 rng(20261222);
  ScratchDir dir;
  for (int round = 0; round < RANDOM_LOGS; round++) {
    std::string log = random_log(&rng, between(&rng, 1, round < SHORT_LOGS ? 40 : 300));
    std::string path = dir.write("usage" + std::to_string(round) + ".log", log);
    for (bool filtered : {false, true}) {
      std::vector<std::string> args = {path};
      if (filtered) args.push_back("/3");
      SCOPED_TRACE("round " + std::to_string(round) + (filtered ? ", day filter /3" : ""));
      setenv("QV_THREADS", "1", 1);
      usage_set_block_size(0);
      usage_test::RunResult r = run_qvstat(args);
      ASSERT_EQ(r.status, 0);
      check(args, r.output, round, filtered);
    }
  }
}

// Every block is a read and a hand-over from a worker to the fold, which on a loaded
// machine of two processors costs up to a millisecond (a worker waiting for the fold
// spins a while before it sleeps, on the processor the fold needs). So the runs that
// cut a log into hundreds of blocks take turns, shared out between the logs, the
// filters and the thread counts, and each test stays at about ten thousand blocks;
// every block size still meets both thread counts, with and without the filter.
//  - Blocks of 1 and 3 bytes cut only the short logs: each short log once into bytes
//    (the four pairs of filter and thread count in turn), and into blocks of 3 once
//    per thread count, the filter in turn.
//  - Blocks of 17 cut every short log, and three long ones once each.
//  - Blocks of 64 and around 255 cut every short log, and each long log once, the
//    filter and the thread count in turn.
//  - Larger blocks cut every log.
// The fuzz target usage_threads compares three threads on blocks of 1 to 64 bytes with
// one thread, on any input.
bool cuts(int round, bool filtered, bool four_workers, int64_t block) {
  int pair = 2 * filtered + four_workers;  // 0 to 3: each pair of filter and thread count
  if (block == 0 || block >= 1000) return true;
  if (round < SHORT_LOGS) {
    if (block == 1) return pair == round;
    if (block == 3) return (round + filtered + four_workers) % 2 == 0;
    return true;
  }
  if (block < 17) return false;
  if (block == 17) return round % 4 == 0 && pair == round / 4;
  return pair == round % 4;
}

// One worker (2 threads) reads the blocks in order.
TEST_F(UsageThreads, RandomLogsReportTheSameWithEveryBlockSize) {
  for_each_random_log([](const std::vector<std::string>& args, const std::string& one, int round, bool filtered) {
    for (int64_t block : BLOCKS) {
      if (!cuts(round, filtered, false, block)) continue;
      EXPECT_EQ(report(args, "2", block), one) << "blocks of " << block;
    }
    // The baseline width of the byte searches reads the same, on one thread and on
    // several (blocks of 17 bytes start at every place of a 16 or 32 byte step).
    usage_set_baseline(true);
    EXPECT_EQ(report(args, "1", 0), one) << "baseline width";
    if (cuts(round, filtered, false, 17) || cuts(round, filtered, true, 17)) {
      EXPECT_EQ(report(args, "3", 17), one) << "baseline width, 3 threads, blocks of 17";
    }
    usage_set_baseline(false);
  });
}

// Four workers (5 threads) take blocks in turn, each with a scanner of its own, and
// hand them to the fold out of order.
TEST_F(UsageThreads, RandomLogsReportTheSameOnFourWorkers) {
  for_each_random_log([](const std::vector<std::string>& args, const std::string& one, int round, bool filtered) {
    for (int64_t block : BLOCKS) {
      if (!cuts(round, filtered, true, block)) continue;
      EXPECT_EQ(report(args, "5", block), one) << "blocks of " << block;
    }
  });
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
