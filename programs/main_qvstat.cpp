// qvstat [OPTION]... USAGE_LOG... [/DAYS]: prints the usage report of the terminal's logs.
#include <cstring>

#include "app/app_message.h"
#include "app/app_options.h"
#include "usagestat/usage.h"
#include "usagestat/usage_periods.h"

namespace {

// Prints the usage report, or figures by period, for the logs named on the command line. main lets
// app_options collect the options, and take_outputs checks them and stores the choice through
// usage_set_outputs, which has to happen before usage_main runs because usage_main is handed just
// the remaining arguments. After the report, app_output_written has the last word on the exit
// status. The period names come from the usage module, both for the list printed here and for
// reading the word after --by.
void list_periods() {
  // Counts from USAGE_BY_MONTH up to USAGE_BY_DAY, so a period is listed when its value lies
  // between these two; one added outside them would be missing from the list.
  for (int32_t by = USAGE_BY_MONTH; by <= USAGE_BY_DAY; by++) std::printf("%s\n", usage_by_name(by));
}

const AppOption OPTIONS[] = {
    {"--json", nullptr, "the same figures as one JSON object, for scripts\n"},
    {"--by", "PERIOD",
     "in place of the report, the figures of each month, week\n"
     "                   (ISO) or day, with a bar of the online time\n",
     list_periods},
    {nullptr, nullptr, nullptr},
};

// The text names the periods and the exit statuses by hand, so a new period or status has to be
// written in here as well as in the code.
const AppProgram QVSTAT = {
    "qvstat",
    USAGE_VERSION,
    "Usage: qvstat [OPTION]... USAGE_LOG... [/DAYS]\n",
    "Prints the session, online, receive and send times of the terminal's usage log,\n"
    "the transfers and kilobytes per protocol, and each BBS's connections, online\n"
    "time and kilobytes received and sent.\n"
    "\n"
    "  USAGE_LOG        the log, DOS text (CR LF or LF line ends, a Ctrl-Z ends it);\n"
    "                   - reads it from standard input; several logs are read in\n"
    "                   turn as one log\n"
    "  /DAYS            only the last DAYS days: /1 today, /7 today and the six\n"
    "                   before\n"
    "\n"
    "Examples:\n"
    "  qvstat usage.log                 the report\n"
    "  qvstat --json usage.log | jq .bbs\n"
    "                                   the BBS table, for a script\n"
    "  qvstat --by month usage.log      the use month by month\n"
    "  qvstat a.log b.log /30           the last 30 days of two machines\n"
    "  qvstat --by day --json usage.log /7\n"
    "                                   the last seven days as JSON\n",
    "The report goes to standard output; the usage text, failures and notes go to\n"
    "standard error: a day count that is passed over or is none, a day filter\n"
    "that leaves no line, a log without a usage line.\n"
    "\n"
    "A figure counts in the period of the line that completes it: session time at\n"
    "its End session line, online time at its Offline or End session line, a\n"
    "transfer at its own line; so the total row equals the report's totals.\n"
    "\n"
    "Environment:\n"
    "  QV_DRIVE_X       the Linux folder that stands for DOS drive X: in the path\n"
    "  TZ               the time zone of the local date that /DAYS counts back from\n"
    "  QV_THREADS       the threads that read the log, 1 to 64 (unset: the\n"
    "                   processors, at most 8, for a file of 8 MB or more)\n"
    "  COLUMNS          the width of the --by table when the output is no terminal\n"
    "                   (else 80)\n"
    "  LC_ALL, LC_CTYPE, LANG\n"
    "                   the bars are eighth blocks in a UTF-8 locale, else '#'\n"
    "  NO_COLOR         set and not empty: the bars are not coloured on a terminal\n"
    "\n"
    "Exit status:\n"
    "  0  the report was printed\n"
    "  1  no log named, an unknown option or --by period, a log that cannot be\n"
    "     read (or is UTF-16 text), too little memory for the BBS table or the\n"
    "     periods, or the report could not be written out\n"
    "  128+N  ended by signal N: 130 Ctrl-C (SIGINT), 143 SIGTERM ...\n",
    OPTIONS,
};

// --json and --by as the outputs of the run: 0, or the status of a refusal. --by
// given again with another period is refused naming both, as neither can win.
int take_outputs(const AppOptionUses* uses) {
  bool json = false;
  int32_t by = USAGE_BY_NONE;
  // The word as the user typed it, kept beside the parsed period so that a refusal can quote it.
  const char* by_word = nullptr;
  for (int i = 0; i < uses->count; i++) {
    const AppOptionUse& use = uses->use[i];
    if (strcmp(use.option->name, "--json") == 0) {
      json = true;
      // The rest of the loop body reads the option's value as a period, which --json does not
      // have.
      continue;
    }
    int32_t asked = usage_by_parse(use.value);
    // Tested before the comparison below, so an unknown word is told as such even when a good --by
    // came first.
    if (asked == USAGE_BY_NONE) return app_refuse(&QVSTAT, "unknown period '%s' for --by: month, week or day", use.value);
    // USAGE_BY_NONE means no --by has been seen yet, so the first one passes. "--by month --by
    // day" is refused at the second, quoting both words, while "--by month --by month" goes
    // through.
    if (by != USAGE_BY_NONE && asked != by)
      return app_refuse(&QVSTAT, "--by %s and --by %s do not go together", by_word, use.value);
    by = asked;
    by_word = use.value;
  }
  // Reached when every option has passed, so a refused command line leaves the usage module's
  // outputs unset.
  usage_set_outputs(json, by);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  AppOptionUses uses;
  int status = app_options(&QVSTAT, &argc, argv, &uses);
  if (status != APP_RUN) return status;
  // Options are judged before the log count, so a bad --by with no log named gets the message
  // about the period and not the usage text.
  if (take_outputs(&uses) != 0) return 1;
  if (argc < 2) return app_usage(&QVSTAT);
  status = usage_main(argc, argv);
  // A report that could not be written out turns the status into 1 even when usage_main succeeded,
  // so a script does not take a cut report for a whole one.
  if (app_output_written("the report") != 0) return 1;
  return status;
}
