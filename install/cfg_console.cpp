#include "install/cfg_console.h"

#include <unistd.h>

#include <cstdio>

#include "app/app_fullscreen.h"
#include "app/app_message.h"
#include "pc/pccon.h"

namespace {
bool scripted = false;
}  // namespace

void cfg_console_script() { scripted = true; }

// The status line goes to the virtual PC's console, as a DOS program's output goes to
// the screen, so that the window toolkit finds it in video memory when it starts.
void cfg_console_status(const char* text) {
  pc_con_set_attr(7);
  pc_con_clear();
  pc_con_write(text);
}

// A message goes to standard error, as every program's do, so that the screen and a
// redirected standard output never hold one. While the screens are shown on the
// alternate screen it is held and printed on the shell's screen once the display has
// ended (app_fullscreen_closing_message). Without the alternate screen it appears on
// the last picture at the cursor, as the DOS program showed it, and the cursor that the
// terminal keeps after the program goes to the start of the next row; standard error
// gets it too when that is not the terminal the picture is on (2> a file).
void cfg_console_message(const char* text) {
  if (scripted) {
    app_error(stdout, stderr, "%s", text);
    return;
  }
  if (app_fullscreen_active() && !app_fullscreen_on_alt_screen()) {
    pc_con_write(text);
    pc_con_write("\r\n");
    if (!isatty(STDERR_FILENO)) app_print_line(stderr, text);
    return;
  }
  app_fullscreen_closing_message(stderr, text);
}
