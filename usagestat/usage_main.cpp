// qvstat's command line: the logs and the day count, the day filter, and the run.
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "app/app_message.h"
#include "dos/dosstr.h"
#include "usagestat/usage_args.h"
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

// The day count "/nnn": keep the last nnn days. 0, negative or no number at all: no
// filter; so is no day count argument (null).
void set_filter(const char* day_count) {
  usage_filter = {0, 0, 0};
  if (day_count == nullptr) return;
  int32_t days = dos_atol(day_count + 1);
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

namespace {

// The logs of a run, open, beside what is known of each.
struct OpenLogs {
  UsageLogFile* files;
  const char** names;  // as the user gave them
  bool* empty;         // no text at all
  int32_t count;
};

void close_logs(OpenLogs* logs) {
  for (int32_t k = 0; k < logs->count; k++) {
    if (logs->files[k].file != nullptr) dos_fclose(logs->files[k].file);
    logs->files[k].file = nullptr;
  }
}

// Opens every log and reads past its byte-order mark before any is read, so that a
// log that cannot be opened, or is UTF-16 text, stops the run with nothing of a
// report printed. 0, or 1 after the message (every log closed again).
int open_logs(OpenLogs* logs, char** names, int32_t count) {
  for (int32_t k = 0; k < count; k++) {
    logs->names[k] = names[k];
    logs->files[k] = {open_log(names[k]), is_stdin(names[k]), 0, {}};
    logs->count = k + 1;
    if (logs->files[k].file == nullptr) {
      report_unreadable(names[k], errno);
      close_logs(logs);
      return 1;
    }
    if (usage_log_begin(logs->files[k].file, usage_log_name(names[k]), &logs->empty[k]) != 0) {
      close_logs(logs);
      return 1;
    }
  }
  return 0;
}

// Reads the open logs and prints what was asked for. The exit status.
int read_and_print(OpenLogs* logs) {
  FILE* out = usage_output();
  usage_clear();
  int read = usage_read_logs(logs->files, logs->count);
  int err = errno;
  // A log that fails part way is unreadable: a report of the lines before the failure
  // would pass for the whole log.
  for (int32_t k = 0; k < logs->count; k++) {
    if (dos_ferror(logs->files[k].file) != 0) {
      report_unreadable(logs->names[k], err);
      return 1;
    }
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
  for (int32_t k = 0; k < logs->count; k++) {
    usage_note_log(usage_log_name(logs->names[k]), logs->empty[k], logs->files[k].lines);
    usage_note_overflow(usage_log_name(logs->names[k]), &logs->files[k].overflow);
  }
  usage_note_filter();
  return 0;
}

}  // namespace

int usage_main(int argc, char** argv) {
  // Memory once freed stays with the process for what comes next: the table of a
  // long --by is made in pages the read has already faulted in, which a fresh page
  // costs several times over (the read's buffers are larger than the table).
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_ARENA_MAX, 1);
  // The program's main answers a missing log with its usage.
  if (argc < 2) return 1;
  UsageArguments args;
  if (usage_take_arguments(argc, argv, &args) != 0) return 1;
  set_filter(args.day_count);
  usage_note_arguments(&args);
  std::vector<UsageLogFile> files(static_cast<size_t>(args.log_count));
  std::vector<const char*> names(files.size());
  std::unique_ptr<bool[]> empty(new bool[files.size()]());
  OpenLogs logs = {files.data(), names.data(), empty.get(), 0};
  if (open_logs(&logs, args.logs, args.log_count) != 0) return 1;
  int status = read_and_print(&logs);
  close_logs(&logs);
  return status;
}
