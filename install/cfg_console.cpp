#include "install/cfg_console.h"

#include <cstdio>

#include "install/inst_platform.h"
#include "pc/pccon.h"

// The status line goes to the virtual PC's console, as a DOS program's output goes to
// the screen, so that the window toolkit finds it in video memory when it starts.
void cfg_console_status(const char* text) {
  pc_con_set_attr(7);
  pc_con_clear();
  pc_con_write(text);
}

// A message before the screen is shown goes to standard output, where the user sees
// it. While the screens are shown on the alternate screen it is held and printed on
// the shell's screen once the display has ended (inst_closing_message). Without the
// alternate screen it appears on the last picture at the cursor, and the cursor that
// the terminal keeps after the program goes to the start of the next row.
void cfg_console_message(const char* text) {
  if (inst_display_active() && !inst_display_on_alt_screen()) {
    pc_con_write(text);
    pc_con_write("\r\n");
    return;
  }
  inst_closing_message(stdout, text);
}
