#pragma once
// What qvstat tells on standard error besides its failures, so that a report that
// covers nothing, or less than was asked, does not pass for a whole one. The report's
// bytes and the exit statuses stay as they are.
#include <cstdint>

#include "dos/dosfile.h"
#include "usagestat/usage.h"
#include "usagestat/usage_args.h"

// The log's name in messages: as given, or "(standard input)" for "-".
const char* usage_log_name(const char* name);

// A day count that stands before the last log: passed over.
void usage_note_misplaced_day_count(const char* arg);

// A day count that is none ("/abc"): the whole log is read.
void usage_note_arguments(const UsageArguments* args);

// At the log's start, just opened: a UTF-8 byte-order mark is read past; a UTF-16
// log is refused with "qvstat: <name>: UTF-16 text: save it as plain text" (-1). Sets
// *empty when the log holds no text at all (nothing, or a Ctrl-Z first). 0 or -1.
int usage_log_begin(DosFile* log, const char* name, bool* empty);

// After reading, for each log: one with text but no usage line (lines: its lines
// with a keyword, those the day filter dropped too).
// A log's numbers that the report's 32-bit arithmetic could not hold: the first line,
// the figure it holds and the one counted, and how many more.
void usage_note_overflow(const char* name, const UsageOverflow* wide);
void usage_note_log(const char* name, bool empty, int64_t lines);
// After reading all: a day filter that left no line of the logs.
void usage_note_filter();
