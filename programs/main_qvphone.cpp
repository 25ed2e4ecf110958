// qvphone phone_directory, and its --list, --export, --import and --edit forms
#include <cstring>

#include "app/app_fullscreen.h"
#include "app/app_options.h"
#include "pc/pc.h"
#include "programs/qvphone.h"

namespace {

// Turns the command line into one of three ways to run: the full-screen editor, a listing or CSV
// form, or the sort with its questions. main lets app_options collect the options, refuses
// combinations that cannot run together, checks that one directory is named, and then dispatches
// on the collected uses. The checks come before the dispatch because the later code relies on
// them: qvphone_command expects exactly one form, and the editor branch does not look at other
// options. Whichever function is chosen gets the path in argv[1], and its result is the exit
// status.
const AppOption OPTIONS[] = {
    {"--list", nullptr, "print the entries in use as a table and exit\n"},
    {"--export", nullptr, "write the entries in use as CSV on standard output\n"},
    {"--all", nullptr, "with --export: all 100 entries, empty ones too\n"},
    {"--import", "CSV_FILE",
     "read the rows of CSV_FILE (- for standard input) into the\n"
     "                   directory and save it with its memo file\n"},
    {"--edit", nullptr,
     "the directory on a full screen (80 x 24 at least): browse,\n"
     "                   edit, add, clear, move and sort its entries, save\n"},
    {nullptr, nullptr, nullptr},
};

// The exit statuses in this text restate the QVPHONE_EXIT constants of qvphone.h, 4 for
// QVPHONE_EXIT_END_OF_INPUT for example, so a changed value has to be changed in both places.
const AppProgram QVPHONE = {
    "qvphone",
    QVPHONE_VERSION,
    "Usage: qvphone [OPTION]... PHONE_DIRECTORY\n",
    "Sorts the 100 entries of the terminal's phone directory by name, phone number,\n"
    "baud rate, total connections or last call date, ascending or descending, and\n"
    "saves it with its memo file (the same name with the extension .mem), each memo\n"
    "moved with its entry. It asks three questions, one key each: the key to sort by\n"
    "(1-5 or Q), the order (A, D or Q), then S to save or Q to quit. The keys come\n"
    "from the terminal, or from standard input when that is not a terminal:\n"
    "  printf '4dS' | qvphone qv.fon   sorts by connections, descending, and saves\n"
    "\n"
    "With --list, --export or --import it lists the directory, writes it out as CSV\n"
    "or reads CSV into it instead:\n"
    "  qvphone --list qv.fon                   the entries in use, one a line\n"
    "  qvphone --export qv.fon > bbs.csv       a CSV file to edit in a spreadsheet\n"
    "  qvphone --import bbs.csv qv.fon         the edited rows back into qv.fon\n"
    "The CSV has a header row; its columns are number, name, phone, baud, parity,\n"
    "data_bits, stop_bits, prefix, protocol, port, connections, last_call\n"
    "(YYYY-MM-DD), memo, aux_text, term_options and term_switches. An import may\n"
    "name any of them in any order (name is needed): a row with a number replaces\n"
    "that entry, one without takes the first empty entry, and a column it lacks\n"
    "keeps the entry's value. Every value is checked first; on any fault neither\n"
    "file is written.\n"
    "\n"
    "With --edit the directory is shown on a full screen instead, its entries listed\n"
    "one a line: Enter edits one in a form, Ins adds one, Del clears one, Ctrl+Up\n"
    "and Ctrl+Down move one, F4 sorts as the questions do, F2 saves, Esc leaves.\n",
    "The questions and answers, the table and the CSV go to standard output; the\n"
    "usage line, failures and notes go to standard error: a directory with LF line\n"
    "ends (read as CR LF), and each memo line that a save would drop or cut. A file\n"
    "that is not a phone directory is refused before anything is asked or written.\n"
    "\n"
    "Environment:\n"
    "  QV_DRIVE_X       the Linux folder that stands for DOS drive X: in the path\n"
    "  ESCDELAY         milliseconds a lone Esc waits for the rest of a key (25)\n"
    "  QV_VIDEO, NO_COLOR, QV_COLORS, COLORTERM, TERM, QV_MOUSE, QV_ALTSCREEN\n"
    "                   with --edit: the adapter, colours, terminal, mouse and\n"
    "                   alternate screen, as for qvinstall (see its --help)\n"
    "\n"
    "Exit status:\n"
    "  0  finished: saved, or Q at a question; listed, exported or imported\n"
    "  1  not exactly one phone directory named, an unknown option, or a CSV file\n"
    "     refused (nothing written)\n"
    "  2  the directory cannot be opened or is not a phone directory, or its memo\n"
    "     file cannot be read\n"
    "  3  the directory or its memo file cannot be saved\n"
    "  4  the input ended at a question: nothing saved\n"
    "  128+N  ended by signal N: 130 Ctrl-C (SIGINT), 131 SIGQUIT, 129 SIGHUP,\n"
    "     143 SIGTERM; the terminal is restored first\n"
    "With --edit:\n"
    "  0  saved, or nothing changed\n"
    "  1  changes discarded (also when the input ended first), a terminal smaller\n"
    "     than 80 x 24\n"
    "  2  as above\n",
    OPTIONS,
};

// The option given with --edit, which takes none of the others; null when there is
// none, or no --edit.
const char* beside_edit(const AppOptionUses& uses) {
  // The two findings are kept apart because the options come in any order: in "--list --edit" the
  // other option is met before --edit is known to be there.
  bool edit = false;
  const char* other = nullptr;
  for (int i = 0; i < uses.count; ++i) {
    const char* name = uses.use[i].option->name;
    if (std::strcmp(name, "--edit") == 0) {
      edit = true;
    } else if (!other) {
      // Keeps the first other option, so "--edit --all --export" is refused naming --all.
      other = name;
    }
  }
  // Without --edit the other option is dropped here, as combinations among the rest are judged by
  // qvphone_check_forms.
  return edit ? other : nullptr;
}

bool asks_edit(const AppOptionUses& uses) {
  for (int i = 0; i < uses.count; ++i) {
    if (std::strcmp(uses.use[i].option->name, "--edit") == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  AppOptionUses uses{};
  int status = app_options(&QVPHONE, &argc, argv, &uses);
  if (status != APP_RUN) return status;
  // Has to come before qvphone_check_forms, which passes over --edit: "--edit --list" would get
  // through there as a plain --list, and the editor would then open with --list ignored.
  if (const char* other = beside_edit(uses))
    return app_refuse(&QVPHONE, "--edit and %s do not go together", other);
  // Past this check a run without --edit has either no option at all or exactly one form, with
  // --all beside --export at most.
  status = qvphone_check_forms(&QVPHONE, &uses);
  if (status != QVPHONE_EXIT_OK) return status;
  // Every form works on one phone directory.
  if (argc < 2) return app_usage(&QVPHONE);
  // argv[0] is the program's name, so a count of 2 means one directory, and argv[1] below is sure
  // to exist.
  if (argc > 2) return app_refuse(&QVPHONE, "name one phone directory");
  // pc_start and the terminal are set up for the editor alone; the other forms go on without
  // either call being made here.
  if (asks_edit(uses)) {
    pc_start();
    app_fullscreen_use_terminal("qvphone");
    return qvphone_edit(argv[1]);
  }
  // Any option still here belongs to a listing or CSV form, since --edit has returned above; no
  // option at all means the sort.
  if (uses.count > 0) return qvphone_command(&uses, argv[1]);
  return qvphone_sort_main(argv[1]);
}
