// Fields of a usage log line: time, date, keyword, and the calendar count that turns
// a date and time into seconds.
#include <cstring>

#include "usagestat/usage_impl.h"

namespace {

// The text at offset off of s, stopping at the terminator: short texts read as 0.
const char* at_offset(const char* s, int off) {
  for (int i = 0; i < off; i++) {
    if (s[i] == '\0') return s + i;
  }
  return s + off;
}

}  // namespace

int32_t usage_parse_time(const char* text, UsageTime* time) {
  time->hours = static_cast<uint8_t>(usage_field(at_offset(text, 0)));
  time->minutes = static_cast<uint8_t>(usage_field(at_offset(text, 3)));
  time->seconds = static_cast<uint8_t>(usage_field(at_offset(text, 6)));
  time->hundredths = 0;
  int32_t total = time->hours * 3600 + time->minutes * 60 + time->seconds;
  return total > 0 ? total : 0;
}

void usage_parse_date(const char* text, UsageDate* date) {
  date->month = static_cast<uint8_t>(usage_field(at_offset(text, 0)));
  date->day = static_cast<uint8_t>(usage_field(at_offset(text, 3)));
  date->year = usage_year_from_field(usage_field(at_offset(text, 6)));
}

int usage_keyword(const char* text) {
  char padded[16] = {};  // the sixteen bytes the lookup reads
  size_t len = strnlen(text, sizeof padded);
  memcpy(padded, text, len);
  return usage_keyword_of(padded, static_cast<int32_t>(len));
}

int64_t usage_days_from_civil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

UsageCivil usage_civil_from_days(int64_t days) {
  int64_t z = days + 719468;
  int64_t era = usage_floor_div(z, 146097);
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  UsageCivil c;
  c.day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  c.month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  c.year = yoe + era * 400 + (c.month <= 2);
  return c;
}

int64_t usage_days(const UsageDate* date) {
  // Months outside 1-12 carry into the year, days outside the month into the next.
  int64_t months = static_cast<int64_t>(date->month) - 1;
  int64_t year = date->year + (months >= 0 ? months / 12 : (months - 11) / 12);
  int64_t month = months - (year - date->year) * 12 + 1;
  return usage_days_from_civil(year, month, 1) + static_cast<int64_t>(date->day) - 1;
}

int64_t usage_seconds(const UsageDate* date, const UsageTime* time) {
  return usage_days(date) * SECONDS_PER_DAY + usage_time_seconds(time);
}
