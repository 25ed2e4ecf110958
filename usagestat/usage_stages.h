#pragma once
// Reading in two stages. The first (usage_scan.h) reads each line on its own: it
// skips the lines that cannot count, reads the time and date, applies the day
// filter, finds the keyword and reads the fields the keyword has, and turns the line
// into a compact record. It depends on nothing before the line, so stretches of the
// log may be scanned on several threads at once. The second (usage_read.cpp) runs
// the records through the reading rules in log order, on one thread: sessions,
// online periods, the current BBS, the totals.
#include <cstddef>
#include <cstdint>

#include "usagestat/usage_impl.h"
#include "usagestat/usage_lines.h"
#include "usagestat/usage_periods.h"

// One line that counts.
struct UsageRecord {
  int8_t keyword;  // KW_ index
  uint8_t code;    // Receive, Send: the protocol code at its column
  bool named;      // Connect: a name at its column, whose key goes with the record
  int32_t number;  // Receive, Send: the kilobytes; Connect with a name: the key's hash
  int64_t value;   // Begin/End session, Online, Offline: the line's seconds value;
                   // Receive, Send: usage_transfer_value
};
// End session and Offline of a DATED scan (figures kept by period) have the key of
// their line's period in number; a transfer's has it in its value.

// A transfer's value: its duration in seconds in the low 32 bits and, when the
// figures are kept by period (a DATED scan), the key of its line's period in the high
// 32 bits: each half taken out with a plain move. A duration is at most 255:255:255
// (933,555 s).
inline int64_t usage_transfer_value(int32_t duration, int32_t period) {
  return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(period)) << 32 |
                              static_cast<uint32_t>(duration));
}
inline int32_t usage_transfer_duration(const UsageRecord* rec) { return static_cast<int32_t>(rec->value); }
inline int32_t usage_transfer_period(const UsageRecord* rec) {
  return static_cast<int32_t>(static_cast<uint64_t>(rec->value) >> 32);
}

// The records of a stretch of the log, and the name keys of its Connect lines, in
// log order.
struct UsageBatch {
  UsageRecord* records;
  NameKey* keys;
  int32_t count;
  bool ends_log;  // a Ctrl-Z ended the log in this stretch: nothing after it counts
  bool failed;    // the stretch could not be read
  int error;      // failed: the errno of the read (a worker's own)
  int64_t filtered_out;  // lines with a keyword that the day filter dropped
  UsageOverflow overflow;        // its numbers that 32 bits do not hold
  // When the figures are kept by period: the figures of the stretch that its scan
  // could find (UsagePeriodRuns), in runs of one period each, and the first record
  // whose session and online time it found.
  UsagePeriod* runs;
  int32_t run_count;
  int32_t synced_from;
  bool far_runs;  // whether a run has a period outside the window
};

// A line that counts has a digit, at least 22 more characters for its keyword and its
// line end; one with a name at the Connect column at least 31 and its line end. So a
// stretch of n bytes gives at most these many records and keys.
constexpr size_t usage_records_for(size_t bytes) { return bytes / 24 + 1; }
constexpr size_t usage_keys_for(size_t bytes) { return bytes / 32 + 1; }

// What the first stage keeps from line to line, one per thread: a cache of the last
// date's day count, which changes no result, and room for a terminated copy of a
// line for the general field readers.
struct UsageScanner {
  uint64_t date_text;  // "mm-dd-yy" as in the line, always a date that was read
  int64_t days;
  int64_t filtered_out;  // lines with a keyword that the day filter dropped
  UsageOverflow overflow;        // numbers that 32 bits do not hold, since it was last cleared
  // The last period a DATED scan found: its key, for the seconds values from
  // period_from to before period_to (none at first).
  int64_t period_from;
  int64_t period_to;
  int32_t period;
  // The key of the period of the cached date's day (date_text), when the figures are
  // kept by period.
  int32_t date_period;
  // The characters from a line's third to its 18th that tell, with a first character
  // of "0" or "1", that its day is the cached date's: ":" third, the date at the tenth,
  // a blank behind it (usage_line_in_date); the others are not looked at.
  alignas(16) char in_date_head[16];
  char line[USAGE_LINE_MAX + USAGE_LINE_SLACK];
};

// A scanner for a new log.
void usage_scan_start(UsageScanner* scanner);

// Stage 2: starts the reading rules on a new log, with a cleared reader state and
// the counts below at 0.
void usage_fold_start();
// Lines of the log folded so far (lines that count), and lines with a keyword that
// the day filter dropped: whether a report covers anything.
extern int64_t usage_lines_folded;
extern int64_t usage_lines_filtered_out;
// Runs a batch's records through the reading rules, and adds those of its runs whose
// periods are outside the window to the periods (the others are added by
// usage_period_add_runs on a thread of stage 1, once the fold is done with the
// batch). 0, or -1 when memory for a larger BBS table could not be had.
int usage_fold(UsageBatch* batch);

// The threads a large log is read on: QV_THREADS, else the processors the process
// may run on, at most 12. Also the most that other work of a run may take.
int32_t usage_large_log_threads();

// Whether a log can be read in blocks: a regular file, at a known place.
bool usage_blocks_readable(DosFile* log);
// Reads logs that can be read in blocks, in turn as one log, on several threads when
// together they are large enough to gain from them, or QV_THREADS asks for more than
// one: stage 1 on the workers, block by block, stage 2 here. Adds each log's lines
// to its count. 1 when the logs are left to the reader of one thread; else as
// usage_fold (a read error leaves that log's stream's error state set, and nothing
// after it is folded).
int usage_read_blocks(UsageLogFile* logs, int32_t count);
