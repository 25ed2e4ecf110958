#pragma once
// qvstat: reads the terminal's usage log in one pass and accumulates session, online
// and transfer times, transfers per protocol and connections per BBS.
//
// Log lines, 0-based columns: 0-7 time "hh:mm:ss", 9-16 date "mm-dd-yy", 19 on a
// keyword. Lines that do not begin with a digit are skipped. Two-digit years 80-99
// are 1980-1999, 00-79 are 2000-2079.
#include <cstdint>
#include <cstdio>

#include "dos/dosfile.h"

constexpr const char* USAGE_VERSION = "1.00";  // the banner's and --version's
constexpr const char* USAGE_STDIN = "-";       // the log name that reads standard input

constexpr int USAGE_PROTOCOLS = 128;   // per-protocol arrays, indexed by the code
constexpr int USAGE_MAX_BBS = 128;     // BBS slots before the table has to grow
constexpr int BBS_NAME_LEN = 30;       // name field, terminator included
constexpr int USAGE_LINE_MAX = 255;    // one line read, terminator included
constexpr int32_t SECONDS_PER_DAY = 86400;
constexpr int64_t NO_TIME = -1;

// Keyword indexes, in the order they are tried at column 19.
constexpr int KW_BEGIN_SESSION = 0;
constexpr int KW_END_SESSION = 1;
constexpr int KW_CONNECT = 2;
constexpr int KW_ONLINE = 3;
constexpr int KW_OFFLINE = 4;
constexpr int KW_RECEIVE = 5;
constexpr int KW_SEND = 6;
constexpr int KW_NONE = -1;  // none of the seven: the line is ignored

// Columns of a log line.
constexpr int USAGE_COL_TIME = 0;
constexpr int USAGE_COL_DATE = 9;
constexpr int USAGE_COL_KEYWORD = 19;
constexpr int USAGE_COL_BBS_NAME = 30;
constexpr int USAGE_COL_RECEIVE_CODE = 27;
constexpr int USAGE_COL_SEND_CODE = 24;
constexpr int USAGE_DURATION_LEN = 8;  // the "hh:mm:ss" that ends a transfer line

struct UsageTime {
  uint8_t hours;
  uint8_t minutes;
  uint8_t seconds;
  uint8_t hundredths;
};

struct UsageDate {
  int16_t year;
  uint8_t month;
  uint8_t day;
};

struct BbsStat {
  char name[BBS_NAME_LEN];  // empty = free slot; the first free slot ends the table
  int32_t connections;
  int32_t online_seconds;
  int32_t received_kbytes;
  int32_t sent_kbytes;
};

struct UsageTotals {
  int32_t session_seconds;
  int32_t online_seconds;
  int32_t receive_seconds;
  int32_t send_seconds;
  // Sums of the printed rows of the transfer table, set while it is printed.
  int32_t receive_count;
  int32_t receive_kbytes;
  int32_t send_count;
  int32_t send_kbytes;
  int32_t proto_receive_count[USAGE_PROTOCOLS];
  int32_t proto_receive_kbytes[USAGE_PROTOCOLS];
  int32_t proto_send_count[USAGE_PROTOCOLS];
  int32_t proto_send_kbytes[USAGE_PROTOCOLS];
  // The BBS table: USAGE_MAX_BBS static slots, moved to a larger block when a log
  // names more BBSes. Used slots come first; at least one free slot follows them.
  BbsStat* bbs;
  int32_t bbs_slots;  // slots in the table
  int32_t bbs_used;   // slots in use
};

// The "/nnn" day filter. days 0 = no filter.
struct UsageFilter {
  int32_t days;
  int64_t base;   // seconds value of 1 January 1980 00:00:00
  int32_t today;  // day number of the current date, counted from base
};

extern UsageTotals usage_totals;
extern UsageFilter usage_filter;
extern DosFile* usage_log;  // the open log that usage_read_log reads
// usage_log is a stream the program was handed (standard input): read on one thread,
// from where it stands to its end, so that its position ends at the end of what was
// read whatever the descriptor is.
extern bool usage_log_handed;

// The program: command line, reading, then the banner and the report. Returns the exit
// status; 1 without a word when argv names no log (the main prints the usage). The
// log "-" is standard input.
int usage_main(int argc, char** argv);

// What usage_main prints in place of the report: the figures as JSON, the table of
// periods (by: USAGE_BY_MONTH, _WEEK or _DAY of usage_periods.h), or the two
// together; false and USAGE_BY_NONE: the report.
void usage_set_outputs(bool json, int32_t by);

// Where the program and the report print; null = standard output.
void usage_set_output(FILE* out);
FILE* usage_output();
// Where the usage text and the failures go, each a line; null = standard error.
void usage_set_errors(FILE* err);
FILE* usage_errors();

// Fixes the current local date and time the day filter counts from; null date and
// time = the system clock again.
void usage_set_now(const UsageDate* date, const UsageTime* time);

// Clears every total and empties the BBS table.
void usage_clear();

// One log of a run: several logs are read in turn as one log, the concatenation of
// their lines, each log's lines as it is read alone (a Ctrl-Z ends that log).
// Lines whose number the report's 32-bit arithmetic cannot hold (a transfer of ten
// digits of kilobytes): how many, and the first of them as it stands in the log, so
// that a note can say which figure was not counted as the log says.
struct UsageOverflow {
  int64_t count;
  int32_t len;
  char line[USAGE_LINE_MAX];
};
// Adds `from` to `into`: the counts summed, the first line kept.
void usage_overflow_add(UsageOverflow* into, const UsageOverflow* from);

struct UsageLogFile {
  DosFile* file;   // open, at its first line (past a byte-order mark)
  bool handed;     // a stream the program was handed, as usage_log_handed
  int64_t lines;   // set by reading: its lines with a keyword, those the day filter
                   // dropped too
  UsageOverflow overflow;  // set by reading: its numbers that 32 bits do not hold
};

// Reads the logs in turn into usage_totals, as usage_read_log reads one, with the
// reader's state going on from each log into the next; the regular files among them
// are read on several threads together, as one log of their size would be. Stops at
// the first log whose read fails, leaving its stream's error state set. 0 or -1.
int usage_read_logs(UsageLogFile* logs, int32_t count);

// Reads usage_log from where it stands to its end into usage_totals, then sorts the
// BBS table by name. 0, or -1 when memory for a larger BBS table could not be had; a
// read error leaves the stream's error state set. A regular file of 8 MB or more is
// read on as many threads as the machine has processors (at most 12: one folds what
// the others scan); QV_THREADS=N asks for N (at most 64; 1 reads on one thread), and
// then even a small log is cut into blocks small enough for every thread to get
// several. Anything that is not a regular file, and a handed stream, is read on one
// thread. The totals are the same whatever the threads.
int usage_read_log();

// Fixes the size of the blocks a log is cut into for reading on several threads;
// 0 = chosen from the log's size. For tests.
void usage_set_block_size(int64_t bytes);

// True: the byte searches in the baseline width (SSE2) even where the processor has
// AVX2, so that both widths are tested on one machine. For tests.
void usage_set_baseline(bool baseline);

// hh:mm:ss at offsets 0, 3 and 6 of text; returns the time in seconds.
int32_t usage_parse_time(const char* text, UsageTime* time);
// mm-dd-yy at offsets 0, 3 and 6 of text.
void usage_parse_date(const char* text, UsageDate* date);
// The KW_ index of the keyword that text begins with, or KW_NONE.
int usage_keyword(const char* text);
// Case-insensitive comparison of two BbsStat names, for qsort.
int usage_compare_bbs(const void* a, const void* b);

// Seconds value of a local date and time: a plain civil calendar count from
// 1 January 1970 (no time zone, no daylight saving). Out-of-range months and days
// carry over into the next unit.
int64_t usage_seconds(const UsageDate* date, const UsageTime* time);

// The report on the output stream.
void usage_report();
void usage_print_hms(int32_t seconds);
void usage_report_transfers();
void usage_report_protocol(const char* label, char code);
void usage_report_bbs();
