// qvphone phone_directory
#include "dos/dosargs.h"
#include "phonedir/fonsort.h"

namespace {

// Adjacent string literals join, so the commas alone split this text into five members; one lost
// comma would fuse two of them and shift the rest. The statuses 0 to 4 listed here repeat the
// FON_EXIT_ constants and must change with them. In the '4dS' example, 4 is the fourth menu line,
// whose key is SORT_CONNECTIONS, 3.
const DosProgram QVPHONE = {
    "qvphone",
    FON_VERSION,
    "Usage: qvphone [OPTION]... PHONE_DIRECTORY\n",
    "Sorts the 100 entries of the terminal's phone directory by name, phone number,\n"
    "baud rate, total connections or last call date, ascending or descending, and\n"
    "saves it with its memo file (the same name with the extension .mem), each memo\n"
    "moved with its entry. It asks three questions, one key each: the key to sort by\n"
    "(1-5 or Q), the order (A, D or Q), then S to save or Q to quit. The keys come\n"
    "from the terminal, or from standard input when that is not a terminal:\n"
    "  printf '4dS' | qvphone qv.fon   sorts by connections, descending, and saves\n",
    "The questions and answers go to standard output; the usage line, failures and\n"
    "notes go to standard error: a directory with LF line ends (read as CR LF), and\n"
    "each memo line that a save would drop or cut. A file that is not a phone\n"
    "directory is refused before anything is asked.\n"
    "\n"
    "Environment:\n"
    "  QV_DRIVE_X       the Linux folder that stands for DOS drive X: in the path\n"
    "  ESCDELAY         milliseconds a lone Esc waits for the rest of a key (25)\n"
    "\n"
    "Exit status:\n"
    "  0  finished: saved, or Q at a question\n"
    "  1  not exactly one phone directory named, or an unknown option\n"
    "  2  the directory cannot be opened or is not a phone directory, or its memo\n"
    "     file cannot be read\n"
    "  3  the directory or its memo file cannot be saved\n"
    "  4  the input ended at a question: nothing saved\n"
    "  128+N  ended by signal N: 130 Ctrl-C (SIGINT), 131 SIGQUIT, 129 SIGHUP,\n"
    "     143 SIGTERM; the terminal is restored first\n",
};

}  // namespace

int main(int argc, char** argv) {
  // argc goes by address, so fon_main gets the count as dos_options leaves it.
  int status = dos_options(&QVPHONE, &argc, argv);
  // Any result but DOS_RUN is already the exit status, and the directory is then never opened.
  if (status != DOS_RUN) return status;
  return fon_main(argc, argv);
}
