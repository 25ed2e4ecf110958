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
//
// The rules add every figure to the report's totals only; the periods get their
// figures by difference: one period is at hand, and when a figure comes at a time
// outside it, what the totals gained since it came to hand goes into it and the
// period of that time comes to hand. So a log costs a look-up per change of period,
// and each figure no more than a test of its time against the period at hand. The
// differences are taken in the same 32-bit arithmetic as the sums, so a period's
// figures are the sums of its own figures exactly.
#include <cstdint>
#include <climits>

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

// A key no period has: none at hand.
constexpr int64_t USAGE_NO_PERIOD_KEY = INT64_MIN;

struct UsagePeriods {
  UsagePeriod* periods;  // in the order of their first figure; by key after sorting
  int32_t count;
  bool failed;  // memory for another period could not be had: the figures are incomplete
  int64_t at_key;  // the key of the period at hand, or USAGE_NO_PERIOD_KEY
  int32_t at;      // its number in periods, or -1
  UsagePeriod base;  // the totals when it came to hand (its key unused)
};

extern UsagePeriods usage_periods;

// Empties the store, releasing its memory.
void usage_periods_clear();

// The key of the period (of the grouping usage_by) of a seconds value, and the
// seconds values of that period: from *from to before *to.
int32_t usage_period_key(int64_t seconds, int64_t* from, int64_t* to);

// Hands the period of a key over from the one at hand: what the totals gained since
// the one at hand came goes into it, and the period of the key (added when it is
// new) comes to hand. When memory runs short, usage_periods.failed is set and no
// period is at hand.
void usage_period_change(int32_t key);

// Called before the rules add a figure that a line of the period key completes, so
// that it goes to that period.
inline void usage_period_to(int32_t key) {
  if (key != usage_periods.at_key) usage_period_change(key);
}

// At the end of reading: what the totals gained since the period at hand came goes
// into it, and no period is at hand.
void usage_periods_flush();

// Sorts the periods by key: in date order. The end of a read: no period is looked up
// or changed after it, until usage_periods_clear.
void usage_periods_sort();

// The label of a period of the grouping by: "2026-12", "2026-W52", "2026-12-25".
void usage_period_label(int32_t by, int32_t key, char* out, int size);

// The name of a grouping as --by takes it ("month", "week", "day"), and back; the
// parse gives USAGE_BY_NONE for any other word.
const char* usage_by_name(int32_t by);
int32_t usage_by_parse(const char* word);

// The sum of every period, as the total row shows it.
UsagePeriod usage_periods_total();
