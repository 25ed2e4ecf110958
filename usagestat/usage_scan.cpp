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
  s->overflow.count = 0;
  // The period of the same date (its midnight), so that the caches of a line's period
  // also start from what a line could give them.
  s->period_from = s->period_to = 0;
  s->period = 0;
  if (usage_by != USAGE_BY_NONE) s->period = usage_period_key(s->days * SECONDS_PER_DAY, &s->period_from, &s->period_to);
  s->date_period = s->period;
  usage_scan_date_head(s);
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

namespace {

// Whether the number at s, as atol reads it, lies beyond 32 bits.
bool wider_than_32_bits(const char* s) {
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) s++;
  bool negative = *s == '-';
  if (*s == '-' || *s == '+') s++;
  uint64_t value = 0;
  for (; usage_is_digit(*s); s++) {
    value = value * 10 + static_cast<uint64_t>(*s - '0');
    if (value > uint64_t{INT32_MAX} + 1) return true;
  }
  return negative ? value > uint64_t{INT32_MAX} + 1 : value > uint64_t{INT32_MAX};
}

}  // namespace

// Only numbers of eight digits and more come here, so the check costs the usual lines
// nothing.
int32_t usage_general_number(UsageScanner* s, const char* text, int32_t len, int32_t at) {
  const char* line = terminated(s, text, len);
  if (wider_than_32_bits(line + at)) {
    if (s->overflow.count++ == 0) {
      s->overflow.len = len < USAGE_LINE_MAX ? len : USAGE_LINE_MAX;
      memcpy(s->overflow.line, text, static_cast<size_t>(s->overflow.len));
    }
  }
  return usage_long_field(line + at);
}

void usage_overflow_add(UsageOverflow* into, const UsageOverflow* from) {
  if (from->count == 0) return;
  if (into->count == 0) {
    into->len = from->len;
    memcpy(into->line, from->line, static_cast<size_t>(from->len));
  }
  into->count += from->count;
}
