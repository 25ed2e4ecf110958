// The editor's start and end: the files read, the screen begun, the list run, the
// terminal given back.
#include "menu/menu_keys.h"
#include "pc/pc_display.h"
#include "phoneedit/edit.h"
#include "phoneedit/edit_internal.h"
#include "phonedir/foncli.h"
#include "phonedir/fonfile.h"
#include "phonedir/fonsort.h"
#include "screen/win.h"
#include "term/display.h"
#include "term/termsize.h"

const char* edit_path = "";

namespace {

bool use_terminal = false;

// The screens are laid out for an 80 x 25 text screen.
constexpr int SCREEN_COLS = 80;
constexpr int SCREEN_ROWS = 25;

// The virtual PC on the terminal, as the installation screens show it: 0, or 1 when the
// terminal cannot show it (the reason printed).
int display_begin() {
  if (!use_terminal) return 0;
  if (term_check_size("qvphone", SCREEN_COLS, SCREEN_ROWS) != 0) return 1;
  if (pc_display_start() != 0) return 1;
  if (term_display_mouse_allowed()) term_display_mouse();
  return 0;
}

void display_end() {
  if (use_terminal) pc_display_stop();
}

// The last picture stays, the cursor shown at its last row, for the shell: window 0
// takes the picture and comes over the windows.
void close_screens() {
  win_capture_screen(0);
  win_show(0);
  win_cursor(0, 3);
  win_goto(0, 0, SCREEN_ROWS - 1);
}

}  // namespace

void edit_use_terminal() { use_terminal = true; }

int edit_main(const char* path) {
  edit_path = path;
  if (fon_open(path) != FON_EXIT_OK) return EDIT_EXIT_NO_DIRECTORY;
  edit_snapshot();
  if (display_begin() != 0) {
    fon_free();
    return 1;
  }
  win_init();
  win_clear(0);
  edit_create_windows();
  menu_bind(edit_get_key, edit_scroll_hook, nullptr);
  int status = edit_run_list();
  close_screens();
  win_term(1);
  display_end();
  fon_free();
  return status;
}
