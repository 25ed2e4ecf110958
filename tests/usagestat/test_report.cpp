// Whole reports, byte for byte, for small logs and for the sample log.
#include <fstream>
#include <sstream>

#include "tests/usagestat/usage_fixture.h"

namespace {

using usage_test::BANNER;
using usage_test::run_qvstat;
using usage_test::ScratchDir;

// These strings are built at start-up from top to bottom, so each must stay below the ones it is
// joined from: the rules first, then the headers, then NO_BBS and the sample report.
const std::string RULE53 = std::string(53, '-') + "\n";
const std::string RULE72 = std::string(72, '-') + "\n";

const std::string TRANSFER_HEADER =
    "Transfer     Receive    Receive    Send       Send\n"
    "Protocol     Number     K bytes    Number     K bytes\n" +
    RULE53;

const std::string BBS_HEADER =
    "BBS Name                     Connection    Time    Receive (K)  Send (K)\n" + RULE72;

// The hours take four columns after a label padded to twelve, and the blank line at the end
// belongs to this block, whichever table follows.
const std::string ZERO_TIMES =
    "Session time   0:00:00\n"
    "Online time    0:00:00\n"
    "Receive time   0:00:00\n"
    "Send time      0:00:00\n\n";

// With no rows between them, the rule under the header and the rule above the total stand directly
// one after the other.
const std::string NO_BBS = BBS_HEADER + RULE72 +
                           "Total:   0 BBS                    0       0:00:00           0         0\n";

// The log goes through usage_main as a real file, which is removed on return. The status check is
// an EXPECT because ASSERT cannot be used in a function that returns a value.
std::string report_of(const std::string& log) {
  ScratchDir dir;
  usage_test::RunResult r = run_qvstat({dir.write("usage.log", log)});
  EXPECT_EQ(r.status, 0);
  return r.output;
}

// Binary mode keeps the CR bytes that the sample test depends on. A file that cannot be opened
// gives an empty string, which that test's search for CR LF then reports.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(UsageReport, EmptyAndSkippedLogsPrintZeroTimesAndNoBbs) {
  const std::string expected = BANNER + ZERO_TIMES + NO_BBS;
  EXPECT_EQ(report_of(""), expected);
  EXPECT_EQ(report_of("Terminal usage log\r\n\r\n-- 10:00:00 --\r\n"), expected);
}

// The transfer table depends on time, not on counts: two transfers with 7 kilobytes but no seconds
// leave it out.
TEST(UsageReport, TransfersWithoutTimePrintNoTransferTable) {
  EXPECT_EQ(report_of("10:00:00 12-22-26  Receive Z A.ZIP (5K)  00:00:00\n"
                      "10:01:00 12-22-26  Send Y B.ZIP (2K)  00:00:00\n"),
            BANNER + ZERO_TIMES + NO_BBS);
}

// The codes Q and 9 have no row. Their 10 and 5 seconds are enough to bring up the table, but its
// total adds printed rows only and so stays at zero.
TEST(UsageReport, UnlistedProtocolsPrintAnEmptyTableWithZeroTotal) {
  EXPECT_EQ(report_of("10:00:00 12-22-26  Receive Q A.ZIP (5K)  00:00:10\n"
                      "10:01:00 12-22-26  Send 9 B.ZIP (2K)  00:00:05\n"),
            BANNER +
                "Session time   0:00:00\n"
                "Online time    0:00:00\n"
                "Receive time   0:00:10\n"
                "Send time      0:00:05\n\n" +
                TRANSFER_HEADER + RULE53 +
                "Total:            0           0         0           0\n\n" + NO_BBS);
}

// 1980 is a leap year, so the span is 366 + 31 + 19 = 416 days, or 9984 hours, and 16 more. The
// label and the five digits then touch, and nothing is cut off.
TEST(UsageReport, LongTimesWidenTheHoursField) {
  // One session of 10000 hours: the hours field grows past its four columns.
  EXPECT_EQ(report_of("00:00:00 01-01-80  Begin session\n"
                      "16:00:00 02-20-81  End session\n"),
            BANNER +
                "Session time10000:00:00\n"
                "Online time    0:00:00\n"
                "Receive time   0:00:00\n"
                "Send time      0:00:00\n\n" +
                NO_BBS);
}

// The sample log: three sessions over six days, four BBSes (one in lower case, one
// called twice), an online period ended by the end of its session, six protocols.
const std::string SAMPLE_REPORT =
    BANNER +
    "Session time   1:42:13\n"
    "Online time    1:26:00\n"
    "Receive time   0:13:49\n"
    "Send time      0:00:41\n\n" +
    TRANSFER_HEADER +
    "Zmodem            2         418         1          12\n"
    "Ymodem            2         320         0           0\n"
    "Ymodem-G          1        1480         0           0\n"
    "Batch Ymodem      1          96         1           8\n"
    "Xmodem            0           0         1           3\n"
    "External #1       1         512         0           0\n" +
    RULE53 + "Total:            7        2826         3          23\n\n" + BBS_HEADER +
    "BlueWave Central                  1       0:14:00         300         0\n"
    "harbour lights                    1       0:09:00         320         0\n"
    "Midnight Express                  1       0:29:00        1992         3\n"
    "The Lighthouse BBS                2       0:34:00         214        20\n" +
    RULE72 + "Total:   4 BBS                    5       1:26:00        2826        23\n";

TEST(UsageReport, SampleLogWithCrLfLfAndCtrlZ) {
  std::string crlf = read_file(std::string(QV_SOURCE_DIR) + "/examples/usage.log");
  // Without CR LF in the sample, the two runs below would read the same bytes and the line-end
  // comparison would prove nothing.
  ASSERT_NE(crlf.find("\r\n"), std::string::npos);
  std::string lf;
  for (char c : crlf) {
    if (c != '\r') lf += c;
  }
  // The expected text can be checked against itself when the sample changes: the protocol rows and
  // the BBS rows both add up to 2826 kilobytes received and 23 sent.
  EXPECT_EQ(report_of(crlf), SAMPLE_REPORT);
  EXPECT_EQ(report_of(lf), SAMPLE_REPORT);
  // Nothing after a Ctrl-Z is read.
  EXPECT_EQ(report_of(crlf + "\x1a\r\n" + "10:00:00 12-22-26  Receive Z X.ZIP (1K)  00:01:00\r\n"),
            SAMPLE_REPORT);
}

}  // namespace
