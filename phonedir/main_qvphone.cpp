// qvphone phone_directory
#include "dos/dosargs.h"
#include "pc/pc.h"
#include "phoneedit/edit.h"
#include "phonedir/fonsort.h"

namespace {

const DosOption OPTIONS[] = {
    {"--edit", nullptr,
     "the directory on a full screen (80 x 25 at least): browse,\n"
     "                   edit, add, clear, move and sort its entries, save\n"},
    {nullptr, nullptr, nullptr},
};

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
    "  printf '4dS' | qvphone qv.fon   sorts by connections, descending, and saves\n"
    "With --edit the directory is shown on a full screen instead, its entries listed\n"
    "one a line: Enter edits one in a form, Ins adds one, Del clears one, Ctrl+Up\n"
    "and Ctrl+Down move one, F4 sorts as the questions do, F2 saves, Esc leaves.\n",
    "The questions and answers go to standard output; the usage line and failures go\n"
    "to standard error.\n"
    "\n"
    "Environment:\n"
    "  QV_DRIVE_X       the Linux folder that stands for DOS drive X: in the path\n"
    "  ESCDELAY         milliseconds a lone Esc waits for the rest of a key (25)\n"
    "  QV_VIDEO, NO_COLOR, COLORTERM, TERM, QV_MOUSE\n"
    "                   with --edit: the screen and mouse, as for qvinstall\n"
    "\n"
    "Exit status:\n"
    "  0  finished: saved, or Q at a question\n"
    "  1  not exactly one phone directory named, or an unknown option\n"
    "  2  the directory cannot be opened, or its memo file cannot be read\n"
    "  3  the directory or its memo file cannot be saved\n"
    "  4  the input ended at a question: nothing saved\n"
    "With --edit:\n"
    "  0  saved, or nothing changed\n"
    "  1  changes discarded (also when the input ended first), a terminal smaller\n"
    "     than 80 x 25\n"
    "  2  as above\n",
    OPTIONS,
};

}  // namespace

int main(int argc, char** argv) {
  DosOptionUses uses{};
  int status = dos_options(&QVPHONE, &argc, argv, &uses);
  if (status != DOS_RUN) return status;
  if (uses.count > 0) {
    if (argc != 2) {
      dos_error(stdout, stderr, "Usage: qvphone --edit PHONE_DIRECTORY");
      return FON_EXIT_USAGE;
    }
    pc_start();
    edit_use_terminal();
    return edit_main(argv[1]);
  }
  return fon_main(argc, argv);
}
