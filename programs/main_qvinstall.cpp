// qvinstall: edits qv.cfg on its own screens and stamps the line settings into qv.fon.
#include "app/app_fullscreen.h"
#include "app/app_options.h"
#include "install/inst_main.h"
#include "install/inst_script.h"
#include "pc/pc.h"

namespace {

// Holds the program's usage and help text and picks which of two front ends runs. main hands this
// table to app_options together with the address of argc, and what argc and argv hold afterwards
// goes on to the front end. A run with an option from INST_SCRIPT_OPTIONS goes to inst_script,
// which needs no screen; a run without one chooses the terminal and then enters the full-screen
// setup in inst_main. Both front ends return the exit status, which main passes on unchanged.
const AppProgram QVINSTALL = {
    "qvinstall",
    INST_VERSION,
    "Usage: qvinstall [OPTION]... [CONFIG_FILE [PHONE_DIRECTORY]]\n",
    "Edits the terminal's configuration file on full-screen menus (a terminal of at\n"
    "least 80 x 24): line settings, dial prefix, protocol, display, mouse and the\n"
    "colours of eleven windows. \"Save Setup\" rewrites the lines of the settings\n"
    "that changed and stamps the line settings that changed into every entry of\n"
    "the phone directory; \"Abort\" leaves both files as they were.\n"
    "\n"
    "  CONFIG_FILE      the configuration file, which must exist (default qv.cfg)\n"
    "  PHONE_DIRECTORY  the phone directory (default qv.fon), created when missing;\n"
    "                   a dirquorvane line in the configuration wins over it: the\n"
    "                   directory is then qv.fon in the folder that line names\n"
    "\n"
    "A save changes only the value of a setting line: the text before it and a\n"
    "comment after it stay, and a line whose setting did not change keeps its\n"
    "bytes. With --get or --set the program needs no terminal:\n"
    "\n"
    "  qvinstall --get | grep -i baud\n"
    "  qvinstall --get baud parity\n"
    "  qvinstall --set Baud=9600 --set Parity=E\n"
    "\n"
    "--set refuses, with a line on standard error and status 1 and neither file\n"
    "touched, a word without \"=\", a key qv.cfg does not have, a dial prefix or\n"
    "dirquorvane (a save never rewrites their lines), a key without a line in the\n"
    "file (a save adds none), and a value that is neither the file's form nor the\n"
    "menu's label of a value the menus offer; the refusal lists those.\n",
    "After a save, one line on standard error names the files written.\n"
    "\n"
    "Environment:\n"
    "  QVCFG            the configuration file; wins over CONFIG_FILE\n"
    "  QV_DRIVE_X       the Linux folder that stands for DOS drive X: in paths\n"
    "  QV_VIDEO         the virtual video adapter: mono, cga, ega or vga (default)\n"
    "  ESCDELAY         milliseconds a lone Esc waits for the rest of a key (25)\n"
    "  NO_COLOR         set and not empty: no colours, as on a monochrome monitor\n"
    "  QV_COLORS        16, 256 or 24bit: the colours sent, whatever the terminal says\n"
    "  COLORTERM        truecolor or 24bit: the exact palette as 24-bit colour\n"
    "  TERM             ...-256color: the nearest colours of the 256-colour palette;\n"
    "                   linux...: the Linux console's cursor shapes, no mouse, no\n"
    "                   alternate screen; unset, dumb, or a terminal without cursor\n"
    "                   addressing: refused\n"
    "                   (colours: NO_COLOR, then QV_COLORS, COLORTERM, TERM)\n"
    "  QV_MOUSE         0: no mouse; clicks stay with the terminal\n"
    "  QV_ALTSCREEN     0: no alternate screen; the last picture stays at the end\n"
    "\n"
    "The screens use the terminal's alternate screen: the shell's screen comes back\n"
    "when the program ends, and its closing messages are printed there.\n"
    "\n"
    "Exit status:\n"
    "  0  \"Save Setup\" or --set: both files written; --get: the settings printed\n"
    "  1  \"Abort\", the end of keyboard input, a file that cannot be read or\n"
    "     written, a terminal it cannot drive or smaller than 80 x 24, an unknown\n"
    "     option, or a --set refused\n"
    "  128+N  ended by signal N: 130 Ctrl-C (SIGINT), 131 SIGQUIT, 129 SIGHUP,\n"
    "     143 SIGTERM; the terminal is restored first\n",
    INST_SCRIPT_OPTIONS,
};

}  // namespace

// The order of the steps matters, as several of them can end the run: the options are settled
// first, then comes pc_start, which both front ends share, and the terminal last, for the one path
// that draws.
int main(int argc, char** argv) {
  AppOptionUses uses;
  int status = app_options(&QVINSTALL, &argc, argv, &uses);
  // A status other than APP_RUN is already the exit status, so it goes back before pc_start has
  // run.
  if (status != APP_RUN) return status;
  pc_start();
  // The count alone decides for the scripted form; which options were given, and with what values,
  // is left to inst_script, which gets the whole list.
  if (uses.count > 0) return inst_script(&uses, argc, argv);
  // Stands after the branch above because --get and --set have to work in a pipe or script without
  // a terminal, and before inst_main, whose screens need one.
  app_fullscreen_use_terminal("qvinstall");
  return inst_main(argc, argv);
}
