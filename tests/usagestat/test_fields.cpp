// Fields of a log line, the calendar count, and the hh:mm:ss printer.
#include <ctime>

#include "tests/usagestat/usage_fixture.h"

namespace {

// Catches what usage_print_hms prints by pointing the report output at a memory stream for one
// call.
std::string hms(int32_t seconds) {
  char* text = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  usage_set_output(out);
  usage_print_hms(seconds);
  // The output is reset before the stream is closed, so that no pointer to a closed stream stays
  // set.
  usage_set_output(nullptr);
  // fclose brings text and size up to date, so the string is built only after it. The buffer then
  // belongs to the caller, hence the free.
  fclose(out);
  std::string s(text, size);
  free(text);
  return s;
}

// Hours are right-aligned in four columns and are not wrapped into days; five digits widen the
// text instead of being cut. For example, 3723 is 1 * 3600 + 2 * 60 + 3, printed as 1:02:03 after
// three spaces.
TEST(UsagePrintHms, WidthsAndCarry) {
  const struct {
    int32_t seconds;
    const char* text;
  } cases[] = {
      {0, "   0:00:00"},
      {3723, "   1:02:03"},
      {59, "   0:00:59"},
      {100 * 3600, " 100:00:00"},
      {10000 * 3600, "10000:00:00"},
      {10000 * 3600 + 3599, "10000:59:59"},
  };
  for (const auto& c : cases) EXPECT_EQ(hms(c.seconds), c.text) << c.seconds;
}

// Years 80 to 99 read as 19xx and 00 to 79 as 20xx. In "03-1" the year is missing and counts as 0,
// which gives 2000.
TEST(UsageParseDate, TwoDigitYearsFall1980To2079) {
  const struct {
    const char* text;
    int year, month, day;
  } cases[] = {
      {"01-05-80", 1980, 1, 5},  {"12-31-99", 1999, 12, 31}, {"01-01-00", 2000, 1, 1},
      {"12-22-26", 2026, 12, 22}, {"06-15-79", 2079, 6, 15},
      // No padding and a short field read as atoi reads them.
      {" 7- 4-91", 1991, 7, 4},  {"03-1", 2000, 3, 1},
  };
  for (const auto& c : cases) {
    UsageDate d;
    usage_parse_date(c.text, &d);
    EXPECT_EQ(d.year, c.year) << c.text;
    EXPECT_EQ(d.month, c.month) << c.text;
    EXPECT_EQ(d.day, c.day) << c.text;
  }
}

// The result is the seconds since midnight, and the fields are filled in as well: 23 * 3600 + 59 *
// 60 + 59 = 86399, with the date after the time ignored.
TEST(UsageParseTime, FieldsAndSeconds) {
  UsageTime t;
  EXPECT_EQ(usage_parse_time("01:02:03", &t), 3723);
  EXPECT_EQ(t.hours, 1);
  EXPECT_EQ(t.minutes, 2);
  EXPECT_EQ(t.seconds, 3);
  EXPECT_EQ(t.hundredths, 0);
  EXPECT_EQ(usage_parse_time("00:00:00", &t), 0);
  EXPECT_EQ(usage_parse_time("23:59:59 12-31-99", &t), 86399);
  // A text too short for its fields reads the missing ones as 0.
  EXPECT_EQ(usage_parse_time("02", &t), 7200);
}

// The match is case-sensitive and needs the whole keyword, so "Begin" alone gives KW_NONE;
// whatever follows the keyword does not matter.
TEST(UsageKeyword, PrefixOfTheTextAtTheColumn) {
  const struct {
    const char* text;
    int index;
  } cases[] = {
      {"Begin session", KW_BEGIN_SESSION}, {"End session", KW_END_SESSION},
      {"Connect to Some BBS", KW_CONNECT}, {"Online at 2400", KW_ONLINE},
      {"Offline", KW_OFFLINE},             {"Receive Z X.ZIP (1K)  00:00:01", KW_RECEIVE},
      {"Send Z X.ZIP (1K)  00:00:01", KW_SEND},
      {"Begin", KW_NONE},                  {"begin session", KW_NONE},
      {"Dialing 555-0100", KW_NONE},       {"", KW_NONE},
  };
  for (const auto& c : cases) EXPECT_EQ(usage_keyword(c.text), c.index) << c.text;
}

// The calendar count agrees with the C library's UTC conversion, which has no time
// zone either, across leap years, century years and the year ends.
TEST(UsageSeconds, MatchesCivilCalendar) {
  // 2000 is a leap year but 2100 is not, so 1 March 2100 shows whether the century rule holds. The
  // dates from 20 January 2038 on exceed a signed 32-bit count of seconds.
  const int dates[][3] = {{1970, 1, 1},  {1980, 1, 1},  {1996, 2, 29}, {1999, 12, 31},
                          {2000, 2, 29}, {2000, 3, 1},  {2026, 12, 22}, {2038, 1, 20},
                          {2079, 12, 31}, {2100, 3, 1}};
  for (const auto& d : dates) {
    UsageDate date = {static_cast<int16_t>(d[0]), static_cast<uint8_t>(d[1]),
                      static_cast<uint8_t>(d[2])};
    UsageTime time = {13, 45, 7, 0};
    struct tm tm = {};
    // struct tm counts years from 1900 and months from 0, so December 2026 becomes 126 and 11.
    tm.tm_year = d[0] - 1900;
    tm.tm_mon = d[1] - 1;
    tm.tm_mday = d[2];
    tm.tm_hour = 13;
    tm.tm_min = 45;
    tm.tm_sec = 7;
    EXPECT_EQ(usage_seconds(&date, &time), static_cast<int64_t>(timegm(&tm)))
        << d[0] << "-" << d[1] << "-" << d[2];
  }
}

// Month 13 of 2026 equals January 2027, day 0 is the last day of the month before, and month 0 is
// December of the year before.
TEST(UsageSeconds, OutOfRangeMonthsAndDaysCarryOver) {
  const UsageTime midnight = {0, 0, 0, 0};
  const UsageDate jan1 = {2027, 1, 1}, month13 = {2026, 13, 1};
  const UsageDate dec31 = {2026, 12, 31}, day0 = {2027, 1, 0};
  const UsageDate dec1 = {2026, 12, 1}, month0 = {2027, 0, 1};
  EXPECT_EQ(usage_seconds(&month13, &midnight), usage_seconds(&jan1, &midnight));
  EXPECT_EQ(usage_seconds(&day0, &midnight), usage_seconds(&dec31, &midnight));
  EXPECT_EQ(usage_seconds(&month0, &midnight), usage_seconds(&dec1, &midnight));
}

}  // namespace
