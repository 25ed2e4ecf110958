// The editor's start and end: the files as read kept, the screen begun, the list run, the
// terminal given back.
#include "app/app_fullscreen.h"
#include "menu/menu_keys.h"
#include "phonedir/fonfile.h"
#include "phoneedit/edit.h"
#include "phoneedit/edit_internal.h"
#include "screen/win.h"

namespace {

// The last picture stays, the cursor shown at its last row, for the shell: window 0
// takes the picture and comes over the windows.
void close_screens() {
  win_capture_screen(0);
  win_show(0);
  win_cursor(0, 3);
  win_goto(0, 0, static_cast<int16_t>(edit_state.layout.screen_rows - 1));
}

}  // namespace

int edit_main(const char* path) {
  edit_state.path = path;
  edit_snapshot();
  edit_undo_forget();
  edit_state.interrupted = false;
  // Ctrl-C is the editor's to read while its screens are up: it asks before anything
  // is lost, as Esc does.
  app_fullscreen_ctrl_c_as_key(1);
  if (app_fullscreen_check() != 0 || app_fullscreen_begin() != 0) {
    fon_free();
    return 1;
  }
  win_init();
  win_clear(0);
  edit_create_windows();
  menu_bind(edit_get_key, edit_scroll_hook, nullptr);
  menu_keys_report_unmapped(1);
  // What the load found that a save changes, before the user can press F2.
  edit_state.notes_pending = true;
  int status = edit_run_list();
  menu_keys_report_unmapped(0);
  close_screens();
  win_term(1);
  app_fullscreen_end();
  fon_free();
  return status;
}
