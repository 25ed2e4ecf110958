// qvstat --by: each figure in the period of the line that completes it, periods in
// date order with gaps left out, the total row the report's totals, and the bars.
#include <algorithm>
#include <cstring>
#include <random>

#include "tests/usagestat/json_fixture.h"
#include "tests/usagestat/random_log.h"
#include "usagestat/usage_by.h"

namespace {

using usage_test::Json;
using usage_test::json_of;
using usage_test::run_qvstat;
using usage_test::run_with;
using usage_test::ScratchDir;

// A session over the end of November (its transfers on both days, its online period
// closed by an Offline after midnight), then one whose End line comes two days after
// its Begin line and closes its online period.
const std::string ACROSS_MIDNIGHT =
    "23:50:00 11-30-26  Begin session\n"
    "23:55:00 11-30-26  Connect to Night Owl\n"
    "23:56:00 11-30-26  Online at 2400 baud\n"
    "23:58:00 11-30-26  Receive Z A.ZIP (10K)  00:01:00\n"
    "00:05:00 12-01-26  Send Z B.ZIP (3K)  00:00:30\n"
    "00:10:00 12-01-26  Offline\n"
    "00:20:00 12-01-26  End session\n"
    "22:00:00 12-30-26  Begin session\n"
    "22:10:00 12-30-26  Online at 9600 baud\n"
    "08:00:00 01-01-27  End session\n";

Json period(const char* label, int64_t session, int64_t online, int64_t receive, int64_t send, int64_t rk, int64_t sk) {
  return {{"period", label},         {"session_seconds", session}, {"online_seconds", online},
          {"receive_seconds", receive}, {"send_seconds", send},     {"received_kbytes", rk},
          {"sent_kbytes", sk}};
}

Json periods_of(int32_t by, const std::vector<std::string>& args) { return json_of(run_with(true, by, args))["periods"]; }

TEST(UsagePeriods, EachFigureCountsOnTheDayOfTheLineThatCompletesIt) {
  ScratchDir dir;
  std::string log = dir.write("usage.log", ACROSS_MIDNIGHT);
  EXPECT_EQ(periods_of(USAGE_BY_DAY, {log}), Json::array({period("2026-11-30", 0, 0, 60, 0, 10, 0),
                                                          period("2026-12-01", 1800, 840, 0, 30, 0, 3),
                                                          period("2027-01-01", 122400, 121800, 0, 0, 0, 0)}));
  EXPECT_EQ(periods_of(USAGE_BY_MONTH, {log}), Json::array({period("2026-11", 0, 0, 60, 0, 10, 0),
                                                            period("2026-12", 1800, 840, 0, 30, 0, 3),
                                                            period("2027-01", 122400, 121800, 0, 0, 0, 0)}));
  EXPECT_EQ(periods_of(USAGE_BY_WEEK, {log}), Json::array({period("2026-W49", 1800, 840, 60, 30, 10, 3),
                                                           period("2026-W53", 122400, 121800, 0, 0, 0, 0)}));
  Json all = json_of(run_with(true, USAGE_BY_WEEK, {log}));
  EXPECT_EQ(all["period"], "week");
  EXPECT_EQ(all["total"], Json::parse(R"({"session_seconds": 124200, "online_seconds": 122640,
      "receive_seconds": 60, "send_seconds": 30, "received_kbytes": 10, "sent_kbytes": 3})"));
}

// Lines whose day is not their date's, among lines of one date: an hour field past 23
// carries a transfer and an Offline into the next day, and a date in another layout,
// read by the general reader from its columns, falls on a day of its own (and a
// transfer at 21:00 has its time read). Each counts on its own day, and the lines after
// it on the date's again: on one thread, and on three with blocks of a few lines.
TEST(UsagePeriods, ALineOfAnotherDayAmongLinesOfOneDateCountsOnItsOwnDay) {
  ScratchDir dir;
  const std::string log = dir.write("usage.log",
                                    "10:00:00 03-01-96  Begin session\n"
                                    "10:00:10 03-01-96  Online at 2400\n"
                                    "25:00:00 03-01-96  Receive Z A.ZIP (5K)  00:01:00\n"
                                    "10:30:00 03-01-96  Receive Z B.ZIP (7K)  00:02:00\n"
                                    "10:40:00 3-1-96    Send Z C.ZIP (2K)  00:00:10\n"
                                    "10:45:00 03-01-96  Send Z D.ZIP (1K)  00:00:20\n"
                                    "24:05:00 03-01-96  Offline\n"
                                    "21:00:00 03-01-96  Receive Z E.ZIP (4K)  00:00:40\n"
                                    "21:10:00 03-01-96  End session\n");
  const Json expected = Json::array({period("1996-03-01", 40200, 0, 160, 20, 11, 1),
                                     period("1996-03-02", 0, 50690, 60, 0, 5, 0),
                                     period("2000-08-07", 0, 0, 0, 10, 0, 2)});
  EXPECT_EQ(periods_of(USAGE_BY_DAY, {log}), expected);
  setenv("QV_THREADS", "3", 1);
  for (int64_t block : {1, 40, 100}) {
    usage_set_block_size(block);
    EXPECT_EQ(periods_of(USAGE_BY_DAY, {log}), expected) << "blocks of " << block;
  }
  usage_set_block_size(0);
  unsetenv("QV_THREADS");
}

TEST(UsagePeriods, LabelsOfTwoDigitYearsIsoWeeksAndHoursPastMidnight) {
  struct Case {
    const char* stamp;
    const char* day;
    const char* week;
    const char* month;
  };
  const Case cases[] = {
      {"10:00:00 01-01-80", "1980-01-01", "1980-W01", "1980-01"},
      {"10:00:00 12-31-99", "1999-12-31", "1999-W52", "1999-12"},
      {"10:00:00 01-01-00", "2000-01-01", "1999-W52", "2000-01"},
      {"10:00:00 01-03-00", "2000-01-03", "2000-W01", "2000-01"},
      {"10:00:00 12-29-08", "2008-12-29", "2009-W01", "2008-12"},
      {"10:00:00 12-31-79", "2079-12-31", "2079-W52", "2079-12"},
      {"10:00:00 12-31-26", "2026-12-31", "2026-W53", "2026-12"},
      // An hour past 23 counts on the next day, as the day filter counts it.
      {"25:00:00 12-31-26", "2027-01-01", "2026-W53", "2027-01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp);
    ScratchDir dir;
    std::string log = dir.write("usage.log", std::string(c.stamp) + "  Receive Z A.ZIP (1K)  00:00:01\n");
    EXPECT_EQ(periods_of(USAGE_BY_DAY, {log})[0]["period"], c.day);
    EXPECT_EQ(periods_of(USAGE_BY_WEEK, {log})[0]["period"], c.week);
    EXPECT_EQ(periods_of(USAGE_BY_MONTH, {log})[0]["period"], c.month);
  }
}

TEST(UsagePeriods, TheDayFilterKeepsOnlyTheLastDaysPeriods) {
  ScratchDir dir;
  std::string log = dir.write("usage.log", ACROSS_MIDNIGHT);
  const UsageDate today = {2027, 1, 1};
  const UsageTime noon = {12, 0, 0, 0};
  usage_set_now(&today, &noon);
  // The last three days: the second session's Begin line is in them, the first
  // session's lines are not.
  EXPECT_EQ(periods_of(USAGE_BY_DAY, {log, "/3"}), Json::array({period("2027-01-01", 122400, 121800, 0, 0, 0, 0)}));
  // Today alone: the End line has lost its Begin line, so nothing is complete.
  EXPECT_EQ(periods_of(USAGE_BY_DAY, {log, "/1"}), Json::array());
  usage_set_now(nullptr, nullptr);
}

TEST(UsagePeriods, NoCompletePeriodPrintsTheHeaderAndAZeroTotal) {
  ScratchDir dir;
  for (const char* log : {"", "09:00:00 12-22-26  Begin session\n09:10:00 12-22-26  Online\n"}) {
    SCOPED_TRACE(log);
    std::string path = dir.write("usage.log", log);
    setenv("COLUMNS", "80", 1);
    usage_test::RunResult text = run_with(false, USAGE_BY_MONTH, {path});
    unsetenv("COLUMNS");
    EXPECT_EQ(text.status, 0);
    const std::string rule(80, '-');
    EXPECT_EQ(text.output, usage_test::BANNER +
                               "Month  Session   Online  Receive     Send  Recv (K)  Send (K)  Online time\n" +
                               rule + "\n" + rule + "\n" +
                               "Total  0:00:00  0:00:00  0:00:00  0:00:00         0         0\n");
    Json json = json_of(run_with(true, USAGE_BY_MONTH, {path}));
    EXPECT_EQ(json["periods"], Json::array());
    EXPECT_EQ(json["total"]["session_seconds"], 0);
  }
}

// The kilobytes of the protocols the transfer table has rows for, as its total line
// sums them, from the totals of the run just made.
int32_t listed_kbytes(const int32_t* per_code) {
  int32_t sum = 0;
  for (char code : std::string("ZSTYGBXMRC12")) {
    sum = static_cast<int32_t>(static_cast<uint32_t>(sum) + static_cast<uint32_t>(per_code[static_cast<uint8_t>(code)]));
  }
  return sum;
}

TEST(UsagePeriods, TheTotalRowIsTheReportsTotalsOverRandomLogs) {
  std::mt19937 rng(2712);
  const UsageDate today = {2000, 1, 2};
  const UsageTime noon = {12, 0, 0, 0};
  usage_set_now(&today, &noon);
  const int32_t groupings[] = {USAGE_BY_MONTH, USAGE_BY_WEEK, USAGE_BY_DAY};
  for (int round = 0; round < 60; round++) {
    SCOPED_TRACE("round " + std::to_string(round));
    ScratchDir dir;
    const std::string log = usage_test::random_log(&rng, usage_test::between(&rng, 1, 300), true);
    std::vector<std::string> args = {dir.write("usage.log", log)};
    if (round % 3 == 0) args.push_back("/400");
    Json report = json_of(run_with(true, USAGE_BY_NONE, args));
    int32_t by = groupings[round % 3];
    usage_test::RunResult one = run_with(true, by, args);
    Json periods = json_of(one);
    const Json& total = periods["total"];
    for (const char* key : {"session_seconds", "online_seconds", "receive_seconds", "send_seconds"}) {
      EXPECT_EQ(total[key], report[key]) << key;
    }
    EXPECT_EQ(total["received_kbytes"], listed_kbytes(usage_totals.proto_receive_kbytes));
    EXPECT_EQ(total["sent_kbytes"], listed_kbytes(usage_totals.proto_send_kbytes));
    if (!report["transfer_totals"].is_null()) {
      EXPECT_EQ(total["received_kbytes"], report["transfer_totals"]["received_kbytes"]);
      EXPECT_EQ(total["sent_kbytes"], report["transfer_totals"]["sent_kbytes"]);
    }
    // In date order, each period once.
    for (size_t p = 1; p < periods["periods"].size(); p++) {
      EXPECT_LT(periods["periods"][p - 1]["period"].get<std::string>(), periods["periods"][p]["period"].get<std::string>());
    }
    // The records of several threads carry the same days. Blocks of 1 to 64 bytes, but
    // at most about 300 of them: each block is a hand-over between threads, which costs
    // up to a millisecond on a loaded machine of two processors.
    setenv("QV_THREADS", "3", 1);
    usage_set_block_size(std::max<int64_t>(1 + round % 64, static_cast<int64_t>(log.size()) / 300));
    EXPECT_EQ(run_with(true, by, args).output, one.output);
    unsetenv("QV_THREADS");
    usage_set_block_size(0);
  }
  usage_set_now(nullptr, nullptr);
}

// Periods that come out of date order are put in it: two runs each in date order (a
// log whose years went round from 79 to 80), more runs, a run that only goes down,
// periods of years that two digits do not name among the others.
TEST(UsagePeriods, PeriodsOutOfDateOrderComeInDateOrder) {
  struct Case {
    std::vector<const char*> dates;  // of the log's lines, in log order
    std::vector<const char*> months;  // the table's periods
  };
  const Case cases[] = {
      {{"11-02-79", "12-02-79", "01-02-80", "02-02-80"}, {"1980-01", "1980-02", "2079-11", "2079-12"}},
      {{"12-02-79", "01-02-80"}, {"1980-01", "2079-12"}},
      {{"05-02-26", "03-02-26", "04-02-26", "01-02-26", "02-02-26"},
       {"2026-01", "2026-02", "2026-03", "2026-04", "2026-05"}},
      {{"03-02-26", "02-02-26", "01-02-26"}, {"2026-01", "2026-02", "2026-03"}},
      {{"01-02-80", "03-02-80", "02-02-80"}, {"1980-01", "1980-02", "1980-03"}},
      // Years that two digits do not name, read by the general reader: before and after
      // theirs.
      {{"01-02-200", "01-02-80", "03-02-199", "01-02--5", "02-02-200"},
       {"1895-01", "1980-01", "2099-03", "2100-01", "2100-02"}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    std::string log;
    for (const char* date : c.dates) {
      // The keyword at its column whatever the date's width.
      log += std::string("10:00:00 ") + date + (strlen(date) > 8 ? " " : "  ") + "Receive Z A.ZIP (1K)  00:00:01\n";
    }
    SCOPED_TRACE(log);
    Json periods = periods_of(USAGE_BY_MONTH, {dir.write("usage.log", log)});
    std::vector<std::string> months;
    for (const Json& p : periods) months.push_back(p["period"].get<std::string>());
    EXPECT_EQ(months, std::vector<std::string>(c.months.begin(), c.months.end()));
  }
}

// A table of thousands of days has its rows made by several threads, a stretch each,
// in rounds when there are more than the threads make at once (four threads: 32,768
// rows a round): the same rows in the same order as on one thread, in the table and in
// the JSON.
TEST(UsagePeriods, ATableOfManyDaysIsTheSameOnEveryThreadCount) {
  ScratchDir dir;
  std::string log;
  int days = 0;
  for (int year = 0; year < 100; year++) {
    for (int month = 1; month <= 12; month++) {
      for (int day = 1; day <= 28; day++, days++) {
        char line[80];
        snprintf(line, sizeof line, "10:00:00 %02d-%02d-%02d  Receive Z A.ZIP (%dK)  00:00:%02d\n", month, day, year,
                 days % 977, days % 60);
        log += line;
      }
    }
  }
  const std::string path = dir.write("usage.log", log);
  for (bool json : {false, true}) {
    setenv("QV_THREADS", "1", 1);
    usage_test::RunResult one = run_with(json, USAGE_BY_DAY, {path});
    setenv("QV_THREADS", "4", 1);
    usage_test::RunResult four = run_with(json, USAGE_BY_DAY, {path});
    unsetenv("QV_THREADS");
    ASSERT_EQ(one.status, 0);
    if (!json) {
      EXPECT_EQ(std::count(one.output.begin(), one.output.end(), '\n'), 2 + 2 + days + 2);
      EXPECT_NE(one.output.find("\n1980-01-01 "), std::string::npos);
      EXPECT_NE(one.output.find("\n2079-12-28 "), std::string::npos);
    } else {
      EXPECT_EQ(json_of(one)["periods"].size(), static_cast<size_t>(days));
    }
    EXPECT_EQ(four.output, one.output);
  }
}

TEST(UsageBars, EighthsOfAColumnOrWholeHashes) {
  struct Case {
    int64_t value, max;
    int32_t room;
    bool utf8;
    const char* bar;
  };
  const Case cases[] = {
      {1, 1, 4, true, "████"},  {1, 2, 4, true, "██"},     {3, 8, 1, true, "▍"},    {7, 8, 1, true, "▉"},
      {1, 16, 1, true, "▏"},    {1, 1000, 10, true, "▏"},  {9, 10, 2, true, "█▊"},  {0, 5, 10, true, ""},
      {-3, 5, 10, true, ""},    {1, 2, 5, false, "###"},   {1, 1000, 5, false, "#"}, {5, 5, 3, false, "###"},
  };
  for (const Case& c : cases) {
    char bar[64];
    usage_bar(c.value, c.max, c.room, c.utf8, bar);
    EXPECT_EQ(std::string(bar), c.bar) << c.value << "/" << c.max << " in " << c.room << (c.utf8 ? " utf8" : " #");
  }
}

// Characters of UTF-8 text, as columns of a terminal.
size_t columns_of(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

TEST(UsageBars, TheLongestBarFillsTheWidthOfTheTerminal) {
  ScratchDir dir;
  std::string log = dir.write("usage.log", ACROSS_MIDNIGHT);
  setenv("LANG", "C.UTF-8", 1);
  unsetenv("LC_ALL");
  unsetenv("LC_CTYPE");
  for (int width : {60, 80, 132}) {
    SCOPED_TRACE(width);
    setenv("COLUMNS", std::to_string(width).c_str(), 1);
    usage_test::RunResult r = run_with(false, USAGE_BY_DAY, {log});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << "colour on a file";
    std::vector<std::string> lines;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 9u) << r.output;
    // The table's figures take 68 columns; a narrower terminal still gets bars of 8.
    size_t longest = std::max(static_cast<size_t>(width), size_t{68 + 2 + 8});
    // After the banner, the heading and the rule: the three days.
    EXPECT_EQ(columns_of(lines[4]), 68u) << "2026-11-30 has no online time: no bar";
    EXPECT_GT(columns_of(lines[5]), 68u + 2) << "a small share still shows";
    EXPECT_LT(columns_of(lines[5]), longest);
    EXPECT_EQ(columns_of(lines[6]), longest) << lines[6];
    EXPECT_EQ(lines[7], std::string(longest, '-'));
  }
  setenv("LANG", "C", 1);
  setenv("COLUMNS", "100", 1);
  usage_test::RunResult plain = run_with(false, USAGE_BY_DAY, {log});
  EXPECT_NE(plain.output.find("  " + std::string(30, '#') + "\n"), std::string::npos) << plain.output;
  EXPECT_EQ(plain.output.find("\xE2\x96"), std::string::npos) << "no blocks outside UTF-8";
  unsetenv("COLUMNS");
  unsetenv("LANG");
}

}  // namespace
