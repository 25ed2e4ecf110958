// qvstat's command line: usage_file [/nnn], the day filter, and the run.
#include <ctime>

#include "dos/dosstr.h"
#include "usagestat/usage_impl.h"

namespace {

FILE* output = nullptr;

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

void print_upper(const char* s, FILE* out) {
  for (; *s; s++) fputc(*s >= 'a' && *s <= 'z' ? *s - 'a' + 'A' : *s, out);
}

}  // namespace

void usage_set_output(FILE* out) { output = out; }

FILE* usage_output() { return output != nullptr ? output : stdout; }

void usage_set_now(const UsageDate* date, const UsageTime* time) {
  now_fixed = date != nullptr && time != nullptr;
  if (now_fixed) {
    fixed_date = *date;
    fixed_time = *time;
  }
}

int usage_main(int argc, char** argv) {
  FILE* out = usage_output();
  fputs("QVStat Version 1.00\n\n", out);
  if (argc < 2) {
    fputs("Usage : QVStat usage_file [/nnn]\n", out);
    fputs("        nnn : report for the last nnn days", out);
    return 1;
  }
  set_filter(argc, argv);
  // Binary: the line reader does the DOS text conversion itself, block by block.
  usage_log = dos_fopen(argv[1], "rb");
  if (usage_log == nullptr) {
    fputs("Cannot open usage file: ", out);
    print_upper(argv[1], out);
    return 1;
  }
  usage_clear();
  int read = usage_read_log();
  // A log that fails part way is unreadable: a report of the lines before the failure
  // would pass for the whole log.
  bool read_failed = dos_ferror(usage_log) != 0;
  dos_fclose(usage_log);
  usage_log = nullptr;
  if (read_failed) {
    fputs("Cannot open usage file: ", out);
    print_upper(argv[1], out);
    return 1;
  }
  if (read != 0) {
    fputs("Not enough memory for the BBS table", out);
    return 1;
  }
  usage_report();
  return 0;
}
