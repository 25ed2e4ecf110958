// The command line: usage text, the "/nnn" day filter, an unopenable log; and the
// built program's exit statuses.
#include <sys/wait.h>

#include "tests/usagestat/usage_fixture.h"

namespace {

using usage_test::BANNER;
using usage_test::run_qvstat;
using usage_test::ScratchDir;

const char USAGE_TEXT[] =
    "Usage : QVStat usage_file [/nnn]\n"
    "        nnn : report for the last nnn days";

TEST(UsageMain, NoArgumentPrintsUsage) {
  usage_test::RunResult r = run_qvstat({});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, BANNER + USAGE_TEXT);
}

TEST(UsageMain, UnopenableLogIsNamedInUpperCase) {
  usage_test::RunResult r = run_qvstat({"no-such-usage.log", "/3"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, BANNER + "Cannot open usage file: NO-SUCH-USAGE.LOG");
}

// Receive lines of today, of the three days before it and of tomorrow, each with its
// own bit of receive time: the total tells which lines the filter kept. "Now" is
// 22 December 2026 at 08:00, so two-digit years must read as 20xx.
class UsageDayFilter : public ::testing::Test {
 protected:
  void SetUp() override {
    const UsageDate today = {2026, 12, 22};
    const UsageTime now = {8, 0, 0, 0};
    usage_set_now(&today, &now);
    log_ = dir_.write("usage.log",
                      "23:59:59 12-19-26  Receive Z A.ZIP (1K)  00:00:08\n"
                      "00:00:00 12-20-26  Receive Z A.ZIP (1K)  00:00:04\n"
                      "23:59:59 12-21-26  Receive Z A.ZIP (1K)  00:00:02\n"
                      "12:00:00 12-22-26  Receive Z A.ZIP (1K)  00:00:01\n"
                      "00:00:01 12-23-26  Receive Z A.ZIP (1K)  00:00:16\n"
                      // A session begun before the cut-off of /3 and ended inside it.
                      "23:00:00 12-19-26  Begin session\n"
                      "01:00:00 12-20-26  End session\n");
  }
  void TearDown() override { usage_set_now(nullptr, nullptr); }

  ScratchDir dir_;
  std::string log_;
};

TEST_F(UsageDayFilter, KeepsTheLastDaysAndLaterLines) {
  const struct {
    std::vector<std::string> args;
    int32_t receive, session;
  } cases[] = {
      {{}, 31, 7200},
      {{"/0"}, 31, 7200},
      {{"/-5"}, 31, 7200},
      {{"/abc"}, 31, 7200},
      {{"3"}, 31, 7200},           // not a "/" argument
      {{"x", "/3"}, 31, 7200},     // a third argument is ignored
      {{"/3", "x"}, 31, 7200},     // so is a filter with one after it
      {{"/1"}, 1 + 16, 0},
      {{"/3"}, 4 + 2 + 1 + 16, 0},  // the session's begin fell before the cut-off
      {{"/4"}, 31, 7200},
      {{"/40000"}, 31, 7200},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {log_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string what = c.args.empty() ? "(none)" : c.args[0];
    usage_test::RunResult r = run_qvstat(args);
    EXPECT_EQ(r.status, 0) << what;
    EXPECT_EQ(usage_totals.receive_seconds, c.receive) << what;
    EXPECT_EQ(usage_totals.session_seconds, c.session) << what;
  }
}

// The program as built: statuses and output on standard output.
struct ProgramRun {
  int status;
  std::string output;
};

ProgramRun run_program(const std::string& args) {
  std::string command = std::string(QV_BIN_DIR) + "/qvstat " + args + " 2>&1";
  FILE* p = popen(command.c_str(), "r");
  ProgramRun r = {-1, ""};
  if (p == nullptr) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(QvstatProgram, ExitStatusesAndOutput) {
  ProgramRun none = run_program("");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.output, BANNER + USAGE_TEXT);
  ProgramRun missing = run_program("missing.log");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.output, BANNER + "Cannot open usage file: MISSING.LOG");
  ScratchDir dir;
  std::string log = dir.write("empty.log", "");
  ProgramRun empty = run_program(log);
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.output.rfind(BANNER + "Session time   0:00:00\n", 0), 0u) << empty.output;
}

}  // namespace
