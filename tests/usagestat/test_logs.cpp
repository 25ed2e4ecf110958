// Several logs in one run: read in turn as one log, their report is the report of the
// concatenation of their lines, each log's lines as it is read alone.
#include <algorithm>
#include <random>

#include "tests/programs/run_program.h"
#include "tests/usagestat/random_log.h"
#include "tests/usagestat/usage_fixture.h"
#include "usagestat/usage_periods.h"

namespace {

using usage_test::BANNER;
using usage_test::between;
using usage_test::random_log;
using usage_test::run_qvstat;
using usage_test::ScratchDir;

const char SESSION[] =
    "09:58:12 12-21-26  Begin session\r\n"
    "10:01:05 12-21-26  Connect to Lighthouse\r\n"
    "10:01:20 12-21-26  Online at 2400 baud\r\n"
    "10:05:00 12-21-26  Receive Z NEWS.ZIP (118K)  00:02:10\r\n"
    "10:15:20 12-21-26  Offline\r\n"
    "10:30:00 12-21-26  End session\r\n";

class UsageLogs : public usage_test::FixedNow {
 protected:
  void TearDown() override {
    FixedNow::TearDown();
    usage_set_outputs(false, USAGE_BY_NONE);
  }
  ScratchDir dir;
};

// A random log up to its first Ctrl-Z (nothing after it counts), cut between lines
// into two to four logs. Each log may begin with a byte-order mark, end in a Ctrl-Z
// with a transfer after it that would count, or lose the line end of its last line, and
// now and then an empty log stands among them: none of it changes a line.
std::vector<std::string> split_log(std::mt19937* rng, const std::string& whole) {
  std::vector<size_t> line_starts;
  for (size_t i = 0; i + 1 < whole.size(); i++) {
    if (whole[i] == '\n') line_starts.push_back(i + 1);
  }
  std::shuffle(line_starts.begin(), line_starts.end(), *rng);
  line_starts.resize(std::min<size_t>(line_starts.size(), static_cast<size_t>(between(rng, 1, 3))));
  std::sort(line_starts.begin(), line_starts.end());
  line_starts.push_back(whole.size());
  std::vector<std::string> logs;
  size_t from = 0;
  for (size_t to : line_starts) {
    std::string log = whole.substr(from, to - from);
    from = to;
    if (between(rng, 0, 3) == 0) log = "\xEF\xBB\xBF" + log;
    switch (between(rng, 0, 3)) {
      case 0: log += "\x1a\r\n" "10:00:00 12-22-26  Send Z (5K)  00:00:05\r\n"; break;
      case 1:
        if (log.size() >= 2 && log.compare(log.size() - 2, 2, "\r\n") == 0) {
          log.resize(log.size() - 2);
        } else if (!log.empty() && log.back() == '\n') {
          log.pop_back();
        }
        break;
      default: break;
    }
    logs.push_back(log);
    if (between(rng, 0, 7) == 0) logs.push_back("");
  }
  return logs;
}

struct Output {
  bool json;
  int32_t by;
};
const Output OUTPUTS[] = {{false, USAGE_BY_NONE}, {false, USAGE_BY_DAY}, {true, USAGE_BY_NONE}, {true, USAGE_BY_MONTH}};

TEST_F(UsageLogs, SeveralLogsReportAsTheirConcatenation) {
  std::mt19937 rng(20270105);
  const int64_t blocks[] = {0, 17, 256, 4099};
  for (int round = 0; round < 24; round++) {
    std::string whole = random_log(&rng, between(&rng, 2, 300));
    whole = whole.substr(0, whole.find('\x1a'));
    std::vector<std::string> logs = split_log(&rng, whole);
    std::vector<std::string> paths;
    for (size_t k = 0; k < logs.size(); k++) paths.push_back(dir.write("part" + std::to_string(k) + ".log", logs[k]));
    const std::string concatenation = dir.write("whole.log", whole);
    const Output& output = OUTPUTS[round % 4];
    usage_set_outputs(output.json, output.by);
    for (bool filtered : {false, true}) {
      std::vector<std::string> args = paths, one = {concatenation};
      if (filtered) {
        args.push_back("/3");
        one.push_back("/3");
      }
      setenv("QV_THREADS", "1", 1);
      usage_set_block_size(0);
      const usage_test::RunResult expected = run_qvstat(one);
      ASSERT_EQ(expected.status, 0);
      for (const char* threads : {"1", "3"}) {
        int64_t block = blocks[(round + filtered) % 4];
        setenv("QV_THREADS", threads, 1);
        usage_set_block_size(block);
        usage_test::RunResult r = run_qvstat(args);
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(logs.size()) + " logs, " + threads +
                     " threads, blocks of " + std::to_string(block) + (filtered ? ", /3" : ""));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.output, expected.output);
      }
    }
  }
}

// A log that cannot be opened, or is UTF-16 text, stops the run before any log is
// read: the banner and the message, nothing of a report, status 1.
TEST_F(UsageLogs, ALogThatCannotBeOpenedStopsTheRunNamingIt) {
  const std::string log = dir.write("usage.log", SESSION);
  const std::string missing = log + ".old";
  const std::string wide = dir.write("wide.log", std::string("\xFF\xFE" "1\0" "2\0", 6));
  const struct {
    std::vector<std::string> args;
    std::string errors;
  } cases[] = {
      {{log, missing, log}, "Cannot open usage file: " + missing + ": No such file or directory\n"},
      {{log, log, missing, "/7"}, "Cannot open usage file: " + missing + ": No such file or directory\n"},
      {{log, wide}, "qvstat: " + wide + ": UTF-16 text: save it as plain text\n"},
  };
  for (const auto& c : cases) {
    usage_test::RunResult r = run_qvstat(c.args);
    EXPECT_EQ(r.status, 1) << testing::PrintToString(c.args);
    EXPECT_EQ(r.output, "") << testing::PrintToString(c.args);  // no banner before a failure
    EXPECT_EQ(r.errors, c.errors) << testing::PrintToString(c.args);
  }
}

// Standard input takes its turn among the logs, once.
TEST(QvstatLogs, StandardInputAmongTheLogs) {
  ScratchDir dir;
  std::mt19937 rng(5);
  std::string whole = random_log(&rng, 200);
  whole = whole.substr(0, whole.find('\x1a'));
  size_t third = whole.find('\n', whole.size() / 3) + 1, two_thirds = whole.find('\n', 2 * whole.size() / 3) + 1;
  const std::string first = dir.write("first.log", whole.substr(0, third));
  const std::string last = dir.write("last.log", whole.substr(two_thirds));
  const std::string middle = whole.substr(third, two_thirds - third);
  ProgramRun expected = run_program("qvstat", {dir.write("whole.log", whole)});
  ASSERT_EQ(expected.status, 0);
  ProgramRun r = run_program("qvstat", {first, "-", last}, middle);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, expected.out);
  r = run_program("qvstat", {"-", first, last}, "\xEF\xBB\xBF" + middle);
  EXPECT_EQ(r.out, run_program("qvstat", {dir.write("turned.log", middle + whole.substr(0, third) + whole.substr(two_thirds))}).out);

  r = run_program("qvstat", {first, "-", last, "-"}, middle);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "qvstat: '-' named twice: standard input is read once\n");
}

}  // namespace
