// The command line: usage text, the "/nnn" day filter, an unopenable log; and the
// built program: its exit statuses, what goes to which stream, and the log "-" read
// from standard input.
#include <fcntl.h>
#include <unistd.h>

#include "tests/programs/run_program.h"
#include "tests/usagestat/usage_fixture.h"

namespace {

using usage_test::BANNER;
using usage_test::run_qvstat;
using usage_test::ScratchDir;

std::string read_file(const std::string& path) {
  std::string bytes;
  FILE* f = fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  fclose(f);
  return bytes;
}

const char USAGE_TEXT[] =
    "Usage: qvstat [OPTION]... USAGE_LOG... [/DAYS]\n"
    "Try 'qvstat --help' for more information.\n";

// The log is named as given, not upper-cased as DOS showed it: a Linux name is found
// only as it is spelled. No banner before the failure.
TEST(UsageMain, UnopenableLogIsNamedAsGivenWithTheReason) {
  usage_test::RunResult r = run_qvstat({"no-such-usage.log", "/3"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.errors, "Cannot open usage file: no-such-usage.log: No such file or directory\n");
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
      {{"/3", "/4"}, 31, 7200},    // only the last argument is the day count
      {{"/4", "/3"}, 4 + 2 + 1 + 16, 0},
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

// The program as built, its report redirected away from its messages: standard output
// holds the banner and the report only, and nothing at all after a failure; every
// message is a line on standard error that begins with the program's name.
TEST(QvstatProgram, ARedirectedReportNeverHoldsAnError) {
  ScratchDir dir;
  std::string empty = dir.write("empty.log", "");
  const struct {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string errors;
  } cases[] = {
      {"no log", {}, 1, USAGE_TEXT},
      {"only the options' end", {"--"}, 1, USAGE_TEXT},
      {"missing log", {"missing.log"}, 1,
       "qvstat: Cannot open usage file: missing.log: No such file or directory\n"},
      {"a folder", {"/"}, 1, "qvstat: Cannot open usage file: /: Is a directory\n"},
      {"an empty log", {empty}, 0, ""},
  };
  for (const auto& c : cases) {
    ProgramRun r = run_program("qvstat", c.args);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.err, c.errors) << c.what;
    if (c.status != 0) {
      EXPECT_EQ(r.out, "") << c.what;
    } else {
      EXPECT_EQ(r.out.rfind(BANNER + "Session time   0:00:00\n", 0), 0u) << r.out;
    }
  }
}

// "-" is standard input: the report of a log that comes through a pipe is the report of
// the same bytes in a file, DOS text rules included.
TEST(QvstatProgram, StandardInputGivesTheReportOfTheSameFile) {
  ScratchDir dir;
  std::string sample = read_file(std::string(QV_SOURCE_DIR) + "/examples/usage.log");
  std::string big;  // several blocks of the reader, delivered by the pipe in pieces
  while (big.size() < 400 * 1024) big += sample;
  const struct {
    std::string what;
    std::string log;
    std::vector<std::string> extra;
  } cases[] = {
      {"the sample log", sample, {}},
      {"the sample log, last three days", sample, {"/3"}},
      {"CR LF lines, then a Ctrl-Z and a line after it",
       "10:00:00 12-20-26  Begin session\r\n"
       "10:00:05 12-20-26  Connect to Alpha BBS\r\n"
       "10:00:10 12-20-26  Online at 2400 baud\r\n"
       "10:05:00 12-20-26  Receive Z A.ZIP (40K)  00:01:00\r\n"
       "10:20:10 12-20-26  Offline\r\n"
       "10:30:00 12-20-26  End session\r\n"
       "\x1a"
       "10:40:00 12-20-26  Connect to Hidden BBS\r\n",
       {}},
      {"LF lines without a last line end", "10:00:00 12-20-26  Begin session\n"
                                           "11:00:00 12-20-26  End session", {}},
      {"an empty input", "", {}},
      {"a log of " + std::to_string(big.size()) + " bytes", big, {}},
  };
  for (const auto& c : cases) {
    std::string file = dir.write("usage.log", c.log);
    std::vector<std::string> from_file = {file}, from_pipe = {"-"};
    from_file.insert(from_file.end(), c.extra.begin(), c.extra.end());
    from_pipe.insert(from_pipe.end(), c.extra.begin(), c.extra.end());
    ProgramRun expected = run_program("qvstat", from_file);
    ProgramRun piped = run_program("qvstat", from_pipe, c.log);
    ASSERT_EQ(expected.status, 0) << c.what;
    EXPECT_EQ(piped.status, 0) << c.what;
    EXPECT_EQ(piped.out, expected.out) << c.what;
    EXPECT_EQ(piped.err, expected.err) << c.what;
    EXPECT_EQ(piped.out.find("Hidden"), std::string::npos) << c.what;
  }
  ProgramRun empty = run_program("qvstat", {"-"});
  EXPECT_NE(empty.out.find("Session time   0:00:00\n"), std::string::npos) << empty.out;
}

// Standard input is read as a stream on one thread, even from a regular file with
// threads asked for: the descriptor ends at the end of the log, as after any filter,
// so that a command after qvstat in the same redirection reads on from there.
TEST(QvstatProgram, StandardInputIsReadToItsEndAsAStream) {
  ScratchDir dir;
  std::string sample = read_file(std::string(QV_SOURCE_DIR) + "/examples/usage.log");
  std::string log;
  while (log.size() < 200 * 1024) log += sample;
  std::string file = dir.write("usage.log", log);
  ProgramRun expected = run_program("qvstat", {file});
  int fd = open(file.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ProgramRun r = run_program_with("qvstat", {"-"}, "", "", [fd] {
    dup2(fd, 0);
    setenv("QV_THREADS", "4", 1);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, expected.out);
  EXPECT_EQ(lseek(fd, 0, SEEK_CUR), static_cast<off_t>(log.size()));
  close(fd);
}

// Standard input that cannot be read (a folder) or is not open at all fails as a log
// that cannot be opened does; the message names it.
TEST(QvstatProgram, UnreadableStandardInput) {
  const struct {
    const char* what;
    void (*setup)();
    const char* reason;
  } cases[] = {
      {"a folder", [] { dup2(open("/", O_RDONLY | O_DIRECTORY), 0); }, "Is a directory"},
      {"closed", [] { close(0); }, "Bad file descriptor"},
  };
  for (const auto& c : cases) {
    ProgramRun r = run_program_with("qvstat", {"-"}, "", "", c.setup);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_EQ(r.err, std::string("qvstat: Cannot open usage file: (standard input): ") + c.reason + "\n") << c.what;
  }
}

}  // namespace
