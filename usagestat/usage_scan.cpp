// Stage 1 of reading: the general field readers, for the lines whose fields are not
// in the usual layout. They read a terminated copy of the line, as the fields have
// always been read.
#include "usagestat/usage_scan.h"

#include "usagestat/usage_periods.h"

namespace {

const char* terminated(UsageScanner* s, const char* text, int32_t len) {
  memcpy(s->line, text, static_cast<size_t>(len));
  s->line[len] = '\0';
  return s->line;
}

}  // namespace

// Each log starts with a real date kept: any eight bytes may come from a line, zero
// ones too, so no value can stand for "nothing kept".
void usage_scan_start(UsageScanner* s) {
  const UsageDate date = {1980, 1, 1};
  memcpy(&s->date_text, "01-01-80", 8);
  s->days = usage_days(&date);
  s->filtered_out = 0;
  s->period_from = s->period_to = 0;
  s->period = 0;
}

int32_t usage_scan_new_period(UsageScanner* s, int64_t seconds) {
  s->period = usage_period_key(seconds, &s->period_from, &s->period_to);
  return s->period;
}

int64_t usage_general_seconds(UsageScanner* s, const char* text, int32_t len) {
  const char* line = terminated(s, text, len);
  UsageTime time;
  UsageDate date;
  usage_parse_time(usage_column(line, len, USAGE_COL_TIME), &time);
  usage_parse_date(usage_column(line, len, USAGE_COL_DATE), &date);
  return usage_days(&date) * SECONDS_PER_DAY + usage_time_seconds(&time);
}

int32_t usage_general_duration(UsageScanner* s, const char* text, int32_t len) {
  const char* line = terminated(s, text, len);
  UsageTime time;
  return usage_parse_time(len < USAGE_DURATION_LEN ? line : line + len - USAGE_DURATION_LEN, &time);
}

int32_t usage_general_number(UsageScanner* s, const char* text, int32_t len, int32_t at) {
  return usage_long_field(terminated(s, text, len) + at);
}
