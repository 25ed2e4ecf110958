// Notes on standard error about the arguments and about a report that covers nothing.
#include "usagestat/usage_notes.h"

#include <climits>
#include <cstdarg>
#include <cstdlib>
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

// An empty string does not count as digits, so a bare "/" gets the note too.
bool all_digits(const char* s) { return *s != '\0' && std::strspn(s, "0123456789") == std::strlen(s); }

}  // namespace

const char* usage_log_name(const char* name) {
  return std::strcmp(name, USAGE_STDIN) == 0 ? "(standard input)" : name;
}

void usage_note_misplaced_day_count(const char* arg) {
  note("'%s' ignored: a day count is taken only after the last log", arg);
}

// The day count as written, when it has more digits than the reader's 32 bits keep
// (as atol reads it): false for an ordinary one.
bool too_many_days(const char* digits, long long* asked) {
  const char* d = digits + (*digits == '-' || *digits == '+');
  size_t n = std::strspn(d, "0123456789");
  if (n == 0 || n > 18) {
    *asked = 0;
    return n > 18;
  }
  *asked = std::strtoll(digits, nullptr, 10);
  return *asked > INT32_MAX || *asked < INT32_MIN;
}

void usage_note_arguments(const UsageArguments* args) {
  if (args->day_count == nullptr) return;
  const char* digits = args->day_count + 1;
  long long asked = 0;
  if (too_many_days(digits, &asked)) {
    // The reader keeps the count in 32 bits, as the DOS program did; what it made of
    // the number is said, so that a count past that does not pass for itself.
    if (usage_filter.days == 0) {
      note("'%s': more days than the reader keeps (%ld): read as no day count, the whole log is read",
           args->day_count, static_cast<long>(INT32_MAX));
    } else {
      note("'%s': more days than the reader keeps (%ld): read as /%ld", args->day_count,
           static_cast<long>(INT32_MAX), static_cast<long>(usage_filter.days));
    }
    return;
  }
  // "/0" asks for the whole log; anything but digits was meant as something else.
  if (usage_filter.days == 0 && !all_digits(digits))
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

void usage_note_overflow(const char* name, const UsageOverflow* overflow) {
  if (overflow->count == 0) return;
  char line[USAGE_LINE_MAX + 1];
  int32_t len = overflow->len;
  while (len > 0 && (overflow->line[len - 1] == '\n' || overflow->line[len - 1] == '\r')) len--;
  memcpy(line, overflow->line, static_cast<size_t>(len));
  line[len] = '\0';
  const char* paren = strchr(line, '(');
  const char* figure = paren != nullptr ? paren + 1 : line;
  size_t digits = strspn(figure, "-+0123456789");
  char more[64] = "";
  if (overflow->count > 1) {
    snprintf(more, sizeof more, "; %lld more such line%s", static_cast<long long>(overflow->count - 1),
             overflow->count > 2 ? "s" : "");
  }
  note("%s: \"%s\": %.*sK counted as %ldK, as the report adds in 32 bits%s", name, line,
       static_cast<int>(digits), figure, static_cast<long>(usage_long_field(figure)), more);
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
