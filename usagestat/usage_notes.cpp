// Notes on standard error about the arguments and about a report that covers nothing.
#include "usagestat/usage_notes.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/app_message.h"
#include "dos/dostext.h"
#include "usagestat/usage_stages.h"

namespace {

constexpr char CTRL_Z = 0x1A;

// One line "qvstat: ..." after the report's own output so far.
void note(const char* format, ...) __attribute__((format(printf, 1, 2)));
void note(const char* format, ...) {
  char text[4096 + 128];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  app_error(usage_output(), usage_errors(), "qvstat: %s", text);
}

bool all_digits(const char* s) { return *s != '\0' && std::strspn(s, "0123456789") == std::strlen(s); }

}  // namespace

const char* usage_log_name(const char* name) {
  return std::strcmp(name, USAGE_STDIN) == 0 ? "(standard input)" : name;
}

void usage_note_misplaced_day_count(const char* arg) {
  note("'%s' ignored: a day count is taken only after the last log", arg);
}

void usage_note_arguments(const UsageArguments* args) {
  // "/0" asks for the whole log; anything but digits was meant as something else.
  if (args->day_count != nullptr && usage_filter.days == 0 && !all_digits(args->day_count + 1))
    note("'%s' is not a day count: the whole log is read", args->day_count);
}

int usage_log_begin(DosFile* log, const char* name, bool* empty) {
  if (dos_text_begin(log) == DOS_TEXT_UTF16) {
    app_error(usage_output(), usage_errors(), "qvstat: %s: %s", name, DOS_UTF16_REFUSAL);
    return -1;
  }
  char first = 0;
  *empty = dos_fpeek(log, &first, 1) == 0 || first == CTRL_Z;
  return 0;
}

void usage_note_log(const char* name, bool empty, int64_t lines) {
  if (!empty && lines == 0) note("%s: no usage line found", name);
}

void usage_note_filter() {
  if (usage_lines_folded > 0 || usage_lines_filtered_out == 0) return;
  if (usage_filter.days == 1) {
    note("no line of the log falls on today's date");
  } else {
    note("no line of the log falls in the last %d days", static_cast<int>(usage_filter.days));
  }
}
