// qvstat usage_file [/nnn]: prints the usage report of the terminal's log.
#include <cstdio>

#include "dos/dosargs.h"
#include "usagestat/usage.h"

namespace {

// Only the version comes from a shared constant; the rest is literal text, so a change to the
// arguments, environment variables or exit statuses has to be repeated here by hand.
const DosProgram QVSTAT = {
    "qvstat",
    USAGE_VERSION,
    "Usage: qvstat [OPTION]... USAGE_LOG [/nnn]\n",
    "Prints the session, online, receive and send times of the terminal's usage log,\n"
    "the transfers and kilobytes per protocol, and each BBS's connections, online\n"
    "time and kilobytes received and sent.\n"
    "\n"
    "  USAGE_LOG        the log, DOS text (CR LF or LF line ends, a Ctrl-Z ends it);\n"
    "                   - reads it from standard input\n"
    "  /nnn             only the last nnn days: /1 today, /7 today and the six before\n",
    "The report goes to standard output; the usage text and failures go to standard\n"
    "error.\n"
    "\n"
    "Environment:\n"
    "  QV_DRIVE_X       the Linux folder that stands for DOS drive X: in the path\n"
    "  TZ               the time zone of the local date that /nnn counts back from\n"
    "  QV_THREADS       the threads that read the log, 1 to 64 (unset: the\n"
    "                   processors, at most 8, for a file of 8 MB or more)\n"
    "\n"
    "Exit status:\n"
    "  0  the report was printed\n"
    "  1  no log named, an unknown option, a log that cannot be read, too little\n"
    "     memory for the BBS table, or the report could not be written out\n"
    "  128+N  ended by signal N: 130 Ctrl-C (SIGINT), 143 SIGTERM ...\n",
};

}  // namespace

int main(int argc, char** argv) {
  // Takes argc by address, so usage_main below gets the count as this call leaves it.
  int status = dos_options(&QVSTAT, &argc, argv);
  if (status != DOS_RUN) return status;
  status = usage_main(argc, argv);
  // Standard output is buffered, so a full disk may show only at this flush. Left to the flush at
  // exit, the failure would go unnoticed and a truncated report would still end with 0; here it
  // gives 1, whatever usage_main returned.
  if (fflush(stdout) != 0) return 1;
  return status;
}
