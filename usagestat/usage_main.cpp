// qvstat's command line: usage_file [/nnn], the day filter, and the run.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "app/app_message.h"
#include "dos/dosstr.h"
#include "usagestat/usage_by.h"
#include "usagestat/usage_impl.h"
#include "usagestat/usage_json.h"
#include "usagestat/usage_notes.h"
#include "usagestat/usage_periods.h"

namespace {

FILE* output = nullptr;
FILE* errors = nullptr;

bool json_wanted = false;  // --json

bool now_fixed = false;
UsageDate fixed_date;
UsageTime fixed_time;

// The current local date and time as a seconds value.
int64_t seconds_now() {
  if (now_fixed) return usage_seconds(&fixed_date, &fixed_time);
  time_t t = time(nullptr);
  struct tm local;
  localtime_r(&t, &local);
  UsageDate date = {static_cast<int16_t>(local.tm_year + 1900), static_cast<uint8_t>(local.tm_mon + 1),
                    static_cast<uint8_t>(local.tm_mday)};
  UsageTime now = {static_cast<uint8_t>(local.tm_hour), static_cast<uint8_t>(local.tm_min),
                   static_cast<uint8_t>(local.tm_sec), 0};
  return usage_seconds(&date, &now);
}

// "/nnn" as the only argument after the file: keep the last nnn days. 0, negative
// or no number at all: no filter.
void set_filter(int argc, char** argv) {
  usage_filter = {0, 0, 0};
  if (argc != 3 || argv[2][0] != '/') return;
  int32_t days = dos_atol(argv[2] + 1);
  if (days <= 0) return;
  const UsageDate epoch = {1980, 1, 1};
  const UsageTime midnight = {0, 0, 0, 0};
  usage_filter.days = days;
  usage_filter.base = usage_seconds(&epoch, &midnight);
  usage_filter.today = static_cast<int32_t>((seconds_now() - usage_filter.base) / SECONDS_PER_DAY);
}

bool is_stdin(const char* name) { return strcmp(name, USAGE_STDIN) == 0; }

// Binary: the line reader does the DOS text conversion itself, block by block.
DosFile* open_log(const char* name) {
  return is_stdin(name) ? dos_fdopen(STDIN_FILENO, "rb") : dos_fopen(name, "rb");
}

// The log named as the user gave it, and the system's reason.
void report_unreadable(const char* name, int err) {
  app_fail(usage_output(), usage_errors(), "Cannot open usage file: ", usage_log_name(name), err);
}

// The report, or what the options ask for in its place.
void print_outputs() {
  if (usage_by != USAGE_BY_NONE) {
    json_wanted ? usage_report_periods_json() : usage_report_periods();
  } else {
    json_wanted ? usage_report_json() : usage_report();
  }
}

}  // namespace

void usage_set_outputs(bool json, int32_t by) {
  json_wanted = json;
  usage_by = by;
}

void usage_set_output(FILE* out) { output = out; }

FILE* usage_output() { return output != nullptr ? output : stdout; }

void usage_set_errors(FILE* err) { errors = err; }

FILE* usage_errors() { return errors != nullptr ? errors : stderr; }

void usage_set_now(const UsageDate* date, const UsageTime* time) {
  now_fixed = date != nullptr && time != nullptr;
  if (now_fixed) {
    fixed_date = *date;
    fixed_time = *time;
  }
}

int usage_main(int argc, char** argv) {
  FILE* out = usage_output();
  // The program's main answers a missing log with its usage.
  if (argc < 2) return 1;
  set_filter(argc, argv);
  usage_note_arguments(argc, argv);
  usage_log = open_log(argv[1]);
  usage_log_handed = is_stdin(argv[1]);
  if (usage_log == nullptr) {
    report_unreadable(argv[1], errno);
    return 1;
  }
  bool empty = false;
  if (usage_log_begin(usage_log, usage_log_name(argv[1]), &empty) != 0) {
    dos_fclose(usage_log);
    usage_log = nullptr;
    return 1;
  }
  usage_clear();
  int read = usage_read_log();
  // A log that fails part way is unreadable: a report of the lines before the failure
  // would pass for the whole log.
  bool read_failed = dos_ferror(usage_log) != 0;
  int err = errno;
  dos_fclose(usage_log);
  usage_log = nullptr;
  usage_log_handed = false;
  if (read_failed) {
    report_unreadable(argv[1], err);
    return 1;
  }
  if (read != 0) {
    app_error(out, usage_errors(), "Not enough memory for the BBS table");
    return 1;
  }
  if (usage_periods.failed) {
    app_error(out, usage_errors(), "Not enough memory for the periods");
    return 1;
  }
  // The banner only before what follows it: never before a failure, and JSON is the
  // one object on the output, with no banner before it.
  if (!json_wanted) fprintf(out, "QVStat Version %s\n\n", USAGE_VERSION);
  print_outputs();
  usage_note_outcome(usage_log_name(argv[1]), empty);
  return 0;
}
