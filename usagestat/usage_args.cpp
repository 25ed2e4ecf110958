// qvstat's arguments: which are logs and which is the day count.
#include "usagestat/usage_args.h"

#include <cstring>

#include "app/app_message.h"
#include "usagestat/usage.h"
#include "usagestat/usage_notes.h"

// The day count is split off the end first; one pass then packs the remaining logs in place, with
// the same form test deciding both steps.
bool usage_is_day_count(const char* arg) { return arg[0] == '/' && std::strchr(arg + 1, '/') == nullptr; }

int usage_take_arguments(int argc, char** argv, UsageArguments* args) {
  int last = argc - 1;
  // With a single argument, argc is 2 and even "/7" stays a log.
  args->day_count = argc > 2 && usage_is_day_count(argv[last]) ? argv[last] : nullptr;
  int logs_end = args->day_count != nullptr ? last : argc;
  args->logs = argv + 1;
  args->log_count = 0;
  bool standard_input = false;
  for (int i = 1; i < logs_end; i++) {
    if (i > 1 && usage_is_day_count(argv[i])) {
      usage_note_misplaced_day_count(argv[i]);
      continue;
    }
    if (std::strcmp(argv[i], USAGE_STDIN) == 0) {
      if (standard_input) {
        app_error(usage_output(), usage_errors(), "qvstat: '-' named twice: standard input is read once");
        return 1;
      }
      standard_input = true;
    }
    // The write never overtakes the read, as log_count is at most i - 1 here: for "a /3 b", b
    // moves from argv[3] to argv[2].
    args->logs[args->log_count++] = argv[i];
  }
  return 0;
}
