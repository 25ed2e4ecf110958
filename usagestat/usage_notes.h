#pragma once
// What qvstat tells on standard error besides its failures, so that a report that
// covers nothing, or less than was asked, does not pass for a whole one. The report's
// bytes and the exit statuses stay as they are.
#include "dos/dosfile.h"

// The log's name in messages: as given, or "(standard input)" for "-".
const char* usage_log_name(const char* name);

// Arguments the day filter does not take: "/abc" is no day count (the whole log is
// read), a second log or a day count not right after the log is ignored.
void usage_note_arguments(int argc, char** argv);

// At the log's start, just opened: a UTF-8 byte-order mark is read past; a UTF-16
// log is refused with "qvstat: <name>: UTF-16 text: save it as plain text" (-1). Sets
// *empty when the log holds no text at all (nothing, or a Ctrl-Z first). 0 or -1.
int usage_log_begin(DosFile* log, const char* name, bool* empty);

// After reading: a day filter that left no line, or a log with text but no usage line.
void usage_note_outcome(const char* name, bool empty);
