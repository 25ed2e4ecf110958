#pragma once
// qvstat's arguments after its options: LOG... [/nnn]. The logs are read in turn as
// one log; the day count stands after the last of them.
#include <cstdint>

struct UsageArguments {
  char** logs;            // the logs in their order (argv's own words)
  int32_t log_count;      // at least 1
  const char* day_count;  // the "/nnn" after the last log, or null
};

// Whether an argument has the form of a day count: "/" and no other "/", so that
// "/7" and "/abc" are day counts and a path such as /var/log/usage.log is a log.
bool usage_is_day_count(const char* arg);

// Sorts argv[1] to argv[argc - 1] (argc at least 2). The first is always a log; the
// last, after at least one log, is the day count when it has that form; one of that
// form between them is passed over with a note (a day count stands only at the end).
// "-" (standard input) may stand once. 0, or 1 after the message for a second "-".
// The logs are gathered at the front of argv's words after the program's name.
int usage_take_arguments(int argc, char** argv, UsageArguments* args);
