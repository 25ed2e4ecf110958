#pragma once
// The figures of the log by period (month, ISO week or day), for qvstat --by. The
// reading rules add each figure to the period of the line that completes it: session
// time at its "End session" line, online time at the "Offline" or "End session" line
// that closes it, a transfer at its own line. So the periods add up to the totals of
// the report exactly, in the same 32-bit arithmetic.
//
// A line's day is its seconds value's day, as the day filter counts days (an hour
// field past 23 carries into the next day). The store keeps one entry per period
// that has a figure, in the order they come; at most one per day that occurs.
#include <cstdint>

#include "usagestat/usage.h"

// How the figures are grouped: not at all (the report alone), or by one period.
constexpr int32_t USAGE_BY_NONE = 0;
constexpr int32_t USAGE_BY_MONTH = 1;
constexpr int32_t USAGE_BY_WEEK = 2;
constexpr int32_t USAGE_BY_DAY = 3;

// The grouping of the next read, USAGE_BY_NONE unless --by asked for one.
extern int32_t usage_by;

// The figures of one period.
struct UsagePeriod {
  int32_t key;  // the period's number: a day from 1 January 1970, a month (year * 12 +
                // month - 1), or a week (the number of its Thursday's day, divided by 7)
  int32_t session_seconds;
  int32_t online_seconds;
  int32_t receive_seconds;
  int32_t send_seconds;
  int32_t received_kbytes;  // of the protocols the transfer table has rows for, as
                            // its total line counts them (usage_protocol_listed)
  int32_t sent_kbytes;
};

struct UsagePeriods {
  UsagePeriod* periods;  // in the order of their first figure; by key after sorting
  int32_t count;
  bool failed;  // memory for another period could not be had: the figures are incomplete
  int64_t last_from;  // the seconds values of the last look-up's period, from
  int64_t last_to;    // last_from to before last_to
  UsagePeriod* last;  // and the period; null when there is none at hand
};

extern UsagePeriods usage_periods;

// Empties the store, releasing its memory.
void usage_periods_clear();

// The period of a seconds value not at hand (usage_period_at), added when it is new.
UsagePeriod* usage_period_find(int64_t seconds);

// The period of a line's seconds value, added when it is new; null when memory runs
// short (and usage_periods.failed is set). The last period is at hand for any time
// in it, without working out the day.
inline UsagePeriod* usage_period_at(int64_t seconds) {
  if (seconds >= usage_periods.last_from && seconds < usage_periods.last_to && usage_periods.last != nullptr) {
    return usage_periods.last;
  }
  return usage_period_find(seconds);
}

// Sorts the periods by key: in date order.
void usage_periods_sort();

// The label of a period of the grouping by: "2026-12", "2026-W52", "2026-12-25".
void usage_period_label(int32_t by, int32_t key, char* out, int size);

// The name of a grouping as --by takes it ("month", "week", "day"), and back; the
// parse gives USAGE_BY_NONE for any other word.
const char* usage_by_name(int32_t by);
int32_t usage_by_parse(const char* word);

// The sum of every period, as the total row shows it.
UsagePeriod usage_periods_total();
