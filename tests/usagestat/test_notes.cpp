// What qvstat tells on standard error besides the report: arguments it does not take,
// a report that covers nothing, a log it refuses, a report it cannot write. The report
// on standard output and the exit status stay what they were.
#include <fcntl.h>
#include <unistd.h>

#include "dos/dosfault.h"
#include "tests/programs/run_program.h"
#include "tests/usagestat/usage_fixture.h"

namespace {

using usage_test::BANNER;
using usage_test::run_qvstat;
using usage_test::ScratchDir;

const char SESSION[] =
    "09:58:12 12-01-26  Begin session\r\n"
    "10:01:05 12-01-26  Connect to Lighthouse\r\n"
    "10:01:20 12-01-26  Online at 2400 baud\r\n"
    "10:05:00 12-01-26  Receive Z NEWS.ZIP (118K)  00:02:10\r\n"
    "10:15:20 12-01-26  Offline\r\n"
    "10:30:00 12-01-26  End session\r\n";

// "Now" is 22 December 2026: the session lies 21 days back.
class UsageNotes : public usage_test::FixedNow {
 protected:
  void TearDown() override {
    FixedNow::TearDown();
    dos_fault_clear();
  }
  ScratchDir dir;
};

TEST_F(UsageNotes, EachOneSaysWhatTheReportDoesNotCover) {
  const std::string log = dir.write("usage.log", SESSION);
  const std::string empty = dir.write("empty.log", "");
  const std::string text = dir.write("text.log", "Terminal usage log\r\nno dated line here\r\n");
  const std::string undated = dir.write("other.log", "10:00:00 12-01-26  Dial 555-0100\r\n");
  const std::string misplaced = "' ignored: a day count is taken only after the last log\n";
  const struct {
    std::vector<std::string> args;
    std::string notes;
    std::vector<std::string> same_report_as;  // the run whose report this one is
  } cases[] = {
      {{log, "/abc"}, "qvstat: '/abc' is not a day count: the whole log is read\n", {log}},
      {{log, "/-5"}, "qvstat: '/-5' is not a day count: the whole log is read\n", {log}},
      {{log, "/"}, "qvstat: '/' is not a day count: the whole log is read\n", {log}},
      {{log, "/0"}, "", {log}},
      {{log, "/3", empty}, "qvstat: '/3" + misplaced, {log}},
      {{log, "/3", "/abc", "/22"}, "qvstat: '/3" + misplaced + "qvstat: '/abc" + misplaced, {log}},
      {{log, "/7", empty, "/22"}, "qvstat: '/7" + misplaced, {log}},
      {{log, "/7"}, "qvstat: no line of the log falls in the last 7 days\n", {empty}},
      {{log, "/1"}, "qvstat: no line of the log falls on today's date\n", {empty}},
      {{log, "/22"}, "", {log}},
      {{text}, "qvstat: " + text + ": no usage line found\n", {empty}},
      {{log, text, empty}, "qvstat: " + text + ": no usage line found\n", {log}},
      {{text, log, "/7"}, "qvstat: " + text + ": no usage line found\n" + "qvstat: no line of the log falls in the last 7 days\n", {empty}},
      {{undated, "/7"}, "qvstat: " + undated + ": no usage line found\n", {empty}},
      {{dir.write("ctrlz.log", "\x1a" "10:00:00 12-01-26  Begin session\r\n")}, "", {empty}},
      {{empty}, "", {empty}},
  };
  for (const auto& c : cases) {
    std::string what = testing::PrintToString(c.args);
    usage_test::RunResult r = run_qvstat(c.args);
    usage_test::RunResult same = run_qvstat(c.same_report_as);
    EXPECT_EQ(r.status, 0) << what;
    EXPECT_EQ(r.errors, c.notes) << what;
    EXPECT_EQ(r.output, same.output) << what;
  }
}

// Several threads find that the filter leaves nothing as one does.
TEST_F(UsageNotes, FilterNoteOnEveryThreadCount) {
  std::string big;
  while (big.size() < 64 * 1024) big += SESSION;
  const std::string log = dir.write("usage.log", big);
  for (const char* threads : {"1", "3"}) {
    setenv("QV_THREADS", threads, 1);
    usage_set_block_size(1000);
    EXPECT_EQ(run_qvstat({log, "/7"}).errors, "qvstat: no line of the log falls in the last 7 days\n") << threads;
    EXPECT_EQ(run_qvstat({log, "/30"}).errors, "") << threads;
  }
}

// A UTF-8 mark costs no line of the log, on one thread or several and through a pipe;
// a UTF-16 log is refused with status 1 and no report.
TEST_F(UsageNotes, ByteOrderMarkPassedOverAndUtf16Refused) {
  const std::string plain = dir.write("plain.log", SESSION);
  const std::string marked = dir.write("marked.log", std::string("\xEF\xBB\xBF") + SESSION);
  const usage_test::RunResult expected = run_qvstat({plain});
  ASSERT_NE(expected.output.find("Session time   0:31:48"), std::string::npos) << expected.output;
  for (const char* threads : {"1", "3"}) {
    setenv("QV_THREADS", threads, 1);
    usage_set_block_size(64);
    usage_test::RunResult r = run_qvstat({marked});
    EXPECT_EQ(r.output, expected.output) << threads;
    EXPECT_EQ(r.errors, "") << threads;
  }
  ProgramRun piped = run_program("qvstat", {"-"}, std::string("\xEF\xBB\xBF") + SESSION);
  EXPECT_EQ(piped.out, expected.output);
  EXPECT_EQ(piped.status, 0);

  std::string utf16;
  for (char c : std::string(SESSION)) utf16 += std::string{c, '\0'};
  for (const std::string& bytes : {"\xFF\xFE" + utf16, utf16}) {
    const std::string log = dir.write("wide.log", bytes);
    usage_test::RunResult r = run_qvstat({log});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.errors, "qvstat: " + log + ": UTF-16 text: save it as plain text\n");
    ProgramRun p = run_program("qvstat", {"-"}, bytes);
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err, "qvstat: (standard input): UTF-16 text: save it as plain text\n");
  }
}

// The messages of a log that cannot be read: the path as given, the system's reason,
// and for a drive letter that no variable maps, which variable would.
TEST_F(UsageNotes, FailuresNameThePathTheReasonAndAnUnmappedDrive) {
  unsetenv("QV_DRIVE_Q");
  usage_test::RunResult r = run_qvstat({"q:\\Qv\\Usage.Log"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.errors,
            "Cannot open usage file: q:\\Qv\\Usage.Log: No such file or directory\n"
            "drive Q: is not mapped (set QV_DRIVE_Q)\n");

  // A read that fails on a worker thread gives that read's reason.
  std::string big;
  while (big.size() < 64 * 1024) big += SESSION;
  const std::string log = dir.write("usage.log", big);
  setenv("QV_THREADS", "3", 1);
  usage_set_block_size(4096);
  dos_fault_set(DOS_FAULT_READ, 20000);
  r = run_qvstat({log});
  dos_fault_clear();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.errors, "Cannot open usage file: " + log + ": Input/output error\n");
}

TEST(QvstatReport, AReportThatCannotBeWrittenIsSaidToBeSo) {
  const std::string log = std::string(QV_SOURCE_DIR) + "/examples/usage.log";
  ProgramRun r = run_program_with("qvstat", {log}, "", "", [] { dup2(open("/dev/full", O_WRONLY), 1); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "qvstat: cannot write the report: No space left on device\n");
}

}  // namespace

namespace {

// A figure that the report's 32-bit arithmetic cannot hold is named, with what was
// counted for it; the report keeps the bytes that arithmetic gives.
TEST_F(UsageNotes, FiguresBeyondThirtyTwoBitsAreNamed) {
  const std::string receive = "10:05:00 12-01-26  Receive Z NEWS.ZIP (";
  const std::string rest = "K)  00:02:10";
  struct Case {
    std::vector<std::string> kbytes;  // of the transfer lines, in turn
    std::vector<std::string> extra;   // arguments after the log
    std::string notes;                // {log} for the log's path
  };
  const Case cases[] = {
      {{"2147483647"}, {}, ""},
      {{"2147483648"}, {},
       "qvstat: {log}: \"" + receive + "2147483648" + rest + "\": 2147483648K counted as -2147483648K, "
       "as the report adds in 32 bits\n"},
      {{"4294967301", "99999999999", "12"}, {},
       "qvstat: {log}: \"" + receive + "4294967301" + rest + "\": 4294967301K counted as 5K, as the "
       "report adds in 32 bits; 1 more such line\n"},
      {{"-2147483649"}, {},
       "qvstat: {log}: \"" + receive + "-2147483649" + rest + "\": -2147483649K counted as 2147483647K, "
       "as the report adds in 32 bits\n"},
      {{"1"}, {"/2147483647"}, ""},
      {{"1"}, {"/4294967297"}, "qvstat: '/4294967297': more days than the reader keeps (2147483647): read as /1\n"
                               "qvstat: no line of the log falls on today's date\n"},
      {{"1"}, {"/2147483648"},
       "qvstat: '/2147483648': more days than the reader keeps (2147483647): read as no day count, the "
       "whole log is read\n"},
  };
  for (const Case& c : cases) {
    std::string text;
    for (const std::string& k : c.kbytes) text += receive + k + rest + "\r\n";
    const std::string log = dir.write("big.log", text);
    std::vector<std::string> args = {log};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    usage_test::RunResult r = run_qvstat(args);
    std::string notes = c.notes;
    if (notes.find("{log}") != std::string::npos) notes.replace(notes.find("{log}"), 5, log);
    EXPECT_EQ(r.status, 0) << text;
    EXPECT_EQ(r.errors, notes) << text;
  }
  // On several threads the first such line of the log is named, as on one.
  std::string many;
  for (int i = 0; i < 4000; i++) many += receive + (i % 1000 == 999 ? "8589934592" : "7") + rest + "\r\n";
  const std::string log = dir.write("many.log", many);
  ProgramRun threads = run_program_with("qvstat", {log}, "", "", [] { setenv("QV_THREADS", "3", 1); });
  ProgramRun one = run_program_with("qvstat", {log}, "", "", [] { setenv("QV_THREADS", "1", 1); });
  EXPECT_EQ(threads.out, one.out);
  EXPECT_EQ(threads.err, one.err);
  EXPECT_EQ(one.err, "qvstat: " + log + ": \"" + receive + "8589934592" + rest +
                         "\": 8589934592K counted as 0K, as the report adds in 32 bits; 3 more such lines\n");
}

}  // namespace
