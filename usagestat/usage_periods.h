#pragma once
// The figures of the log by period (month, ISO week or day), for qvstat --by. The
// reading rules add each figure to the period of the line that completes it: session
// time at its "End session" line, online time at the "Offline" or "End session" line
// that closes it, a transfer at its own line. So the periods add up to the totals of
// the report exactly, in the same 32-bit arithmetic.
//
// A line's day is its seconds value's day, as the day filter counts days (an hour
// field past 23 carries into the next day). The store has a cell for each period of
// the years that two-digit years name (1980 to 2079, and a few days past them), found
// by its key at once; a period outside them (a date in some other layout) gets a cell
// of its own, found through a hash index. The figures reach the cells as sums: of a
// stretch of the log in one period (the runs of a block read on a worker, the gains of
// the totals while one period was at hand on a log read on one thread). At the end of
// the read the periods that had a figure are listed in date order.
#include <cstdint>
#include <climits>

#include "usagestat/usage.h"
#include "usagestat/usage_impl.h"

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
  int32_t has_figures;  // 1 once a figure came for it (a figure may be 0)
};

// A key no period has: none at hand.
constexpr int64_t USAGE_NO_PERIOD_KEY = INT64_MIN;

// The periods of the last read, once it has ended; during a read, the cells.
struct UsagePeriods {
  UsagePeriod* periods;  // those that had a figure, in date order
  int32_t count;
  bool failed;  // memory for another period could not be had: the figures are incomplete
  UsagePeriod* window;   // the cells of the keys from window_from on, window_count of them
  int32_t window_from;
  uint32_t window_count;
};

extern UsagePeriods usage_periods;

// Empties the store, releasing its memory.
void usage_periods_clear();

// Before a read by periods: an empty store with the cells of the grouping usage_by.
void usage_periods_start();

// The key of the period (of the grouping usage_by) of a seconds value, and the
// seconds values of that period: from *from to before *to.
int32_t usage_period_key(int64_t seconds, int64_t* from, int64_t* to);

// The cell of a key outside the window, made when new. When memory runs short,
// usage_periods.failed is set and a cell that is never listed is given. The cell
// stays where it is until the next cell outside the window is made.
UsagePeriod* usage_period_far_cell(int32_t key);

// Whether a key has its cell in the window.
inline bool usage_period_in_window(int32_t key) {
  return static_cast<uint32_t>(key) - static_cast<uint32_t>(usage_periods.window_from) < usage_periods.window_count;
}

// The cell of a period's key, for its figures.
inline UsagePeriod* usage_period_cell(int32_t key) {
  if (!usage_period_in_window(key)) return usage_period_far_cell(key);
  return &usage_periods.window[static_cast<uint32_t>(key) - static_cast<uint32_t>(usage_periods.window_from)];
}

// The figures as the rules add them to a period, in the 32-bit arithmetic of the
// totals. A transfer's kilobytes count only for the protocols the transfer table has
// rows for, as its total line counts them (usage_protocol_listed).
inline void usage_period_add_session(UsagePeriod* p, int64_t seconds) { usage_add32(&p->session_seconds, seconds); }
inline void usage_period_add_online(UsagePeriod* p, int64_t seconds) { usage_add32(&p->online_seconds, seconds); }
inline void usage_period_add_transfer(UsagePeriod* p, bool sent, uint8_t code, int32_t seconds, int32_t kbytes) {
  static constexpr int32_t UsagePeriod::*SECONDS[2] = {&UsagePeriod::receive_seconds, &UsagePeriod::send_seconds};
  static constexpr int32_t UsagePeriod::*KBYTES[2] = {&UsagePeriod::received_kbytes, &UsagePeriod::sent_kbytes};
  usage_add32(&(p->*SECONDS[sent]), seconds);
  usage_add32(&(p->*KBYTES[sent]), usage_protocol_listed(code) ? kbytes : 0);
}
// Another cell's figures (the sums of a stretch of the log) into a period's.
void usage_period_add(UsagePeriod* p, const UsagePeriod* sums);

// The figures of runs (each the sums of a stretch of the log, its key its period's)
// into their periods' cells: those of the runs whose keys are in the window, or those
// of the others (far). Cells of the window may be added to by one thread while
// another reads the log; those outside it only on the thread that reads.
void usage_period_add_runs(const UsagePeriod* runs, int32_t count, bool far);

// The cell of the period a figure goes to, kept while the figures stay in one period:
// a log mostly goes on in the same day for many lines. Cells come from Cells::cell(key);
// a cell is asked for only for a figure, so it has figures once it is given.
template <class Cells>
struct UsagePeriodAtHand {
  Cells* cells;
  int64_t key = USAGE_NO_PERIOD_KEY;
  UsagePeriod* cell = nullptr;
  UsagePeriod* at(int32_t period) {
    if (period != key) {
      key = period;
      cell = cells->cell(period);
      cell->has_figures = 1;
    }
    return cell;
  }
};

// At the end of a read: the periods that had a figure, in date order, in
// usage_periods.periods; the cells are released.
void usage_periods_flush();

// The label of a period of the grouping by: "2026-12", "2026-W52", "2026-12-25".
void usage_period_label(int32_t by, int32_t key, char* out, int size);

// The name of a grouping as --by takes it ("month", "week", "day"), and back; the
// parse gives USAGE_BY_NONE for any other word.
const char* usage_by_name(int32_t by);
int32_t usage_by_parse(const char* word);

// The sum of every period, as the total row shows it.
UsagePeriod usage_periods_total();
