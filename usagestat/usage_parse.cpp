// Fields of a usage log line: time, date, keyword, and the calendar count that turns
// a date and time into seconds.
#include <cstring>

#include "dos/dosstr.h"
#include "usagestat/usage_impl.h"

namespace {

// The text at offset off of s, stopping at the terminator: short texts read as 0.
const char* at_offset(const char* s, int off) {
  for (int i = 0; i < off; i++) {
    if (s[i] == '\0') return s + i;
  }
  return s + off;
}

struct Keyword {
  const char* text;
  size_t len;
};

constexpr Keyword KEYWORDS[] = {
    {"Begin session", 13}, {"End session", 11}, {"Connect", 7}, {"Online", 6},
    {"Offline", 7},        {"Receive", 7},      {"Send", 4},
};

// Two-digit years: 80-99 are 1980-1999, 00-79 are 2000-2079. Anything else is read
// as an offset from 1900, as the field has always been read.
int16_t year_from_field(int16_t yy) {
  int32_t base = (yy >= 0 && yy < 80) ? 2000 : 1900;
  return static_cast<int16_t>(base + yy);
}

// Days from 1 January 1970 to the given day of the proleptic Gregorian calendar.
int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

int32_t usage_parse_time(const char* text, UsageTime* time) {
  time->hours = static_cast<uint8_t>(dos_atoi(at_offset(text, 0)));
  time->minutes = static_cast<uint8_t>(dos_atoi(at_offset(text, 3)));
  time->seconds = static_cast<uint8_t>(dos_atoi(at_offset(text, 6)));
  time->hundredths = 0;
  int32_t total = time->hours * 3600 + time->minutes * 60 + time->seconds;
  return total > 0 ? total : 0;
}

void usage_parse_date(const char* text, UsageDate* date) {
  date->month = static_cast<uint8_t>(dos_atoi(at_offset(text, 0)));
  date->day = static_cast<uint8_t>(dos_atoi(at_offset(text, 3)));
  date->year = year_from_field(dos_atoi(at_offset(text, 6)));
}

int usage_keyword(const char* text) {
  for (int i = 0; i < static_cast<int>(sizeof KEYWORDS / sizeof KEYWORDS[0]); i++) {
    if (strncmp(text, KEYWORDS[i].text, KEYWORDS[i].len) == 0) return i;
  }
  return KW_NONE;
}

int64_t usage_seconds(const UsageDate* date, const UsageTime* time) {
  // Months outside 1-12 carry into the year, days outside the month into the next.
  int64_t months = static_cast<int64_t>(date->month) - 1;
  int64_t year = date->year + (months >= 0 ? months / 12 : (months - 11) / 12);
  int64_t month = months - (year - date->year) * 12 + 1;
  int64_t days = days_from_civil(year, month, 1) + static_cast<int64_t>(date->day) - 1;
  return days * SECONDS_PER_DAY + time->hours * 3600 + time->minutes * 60 + time->seconds;
}
