#pragma once
// qvstat --by month|week|day: in place of the report, a table of the periods in date
// order, each with its times, its kilobytes and a bar of its online time, then their
// total; with --json the same figures as JSON. The bars fill the room the terminal
// leaves, in eighth blocks, or '#' where the locale is not UTF-8.
#include <cstdint>

// The periods (usage_periods, sorted) of the grouping usage_by on the output stream.
void usage_report_periods();
void usage_report_periods_json();

// How wide the table may be: the terminal's columns when the output is a terminal,
// else COLUMNS when it is a number, else 80.
int32_t usage_table_width();

// Whether the locale (LC_ALL, else LC_CTYPE, else LANG, the first that is set and not
// empty) is UTF-8.
bool usage_locale_utf8();

// A bar of value against the longest, max (> 0), in room columns: eighths of a
// column in eighth blocks, or whole columns of '#'. A value above 0 gets at least the
// smallest piece; one of 0 or less none. The text in out (at least room * 3 + 1 bytes).
void usage_bar(int64_t value, int64_t max, int32_t room, bool utf8, char* out);
